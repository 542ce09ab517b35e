// Speed of the handlers against the floor of plain QPainter drawing, and of
// the number text and droplet conversion.
//
//   handler/ButtonNClick  the whole click after "Entrée données", droplets of
//                         0.5 mm, trace off, into the retained surface
//   floor/ButtonNClick    the same rectangles and texts (strings precomputed)
//                         drawn with plain QPainter calls: a pen and drawRect,
//                         drawText at the text's position, on a surface
//                         cleared first, as a click clears it
//   text/number           the number text of one value
//   text/droplet          the droplet size read from one text
//   startup/TForm1        creating the main form; floor/startup creates the
//                         same widgets with plain Qt calls
//   profile/read          reading and checking a profile file (variant 3's, as
//                         skycalc prints it) from memory; floor/profile-read
//                         splits the same text at its separators and reads
//                         every number with std::from_chars
//   cli/sweep191          what `skycalc --droplet 0.1:2:0.01 light radio sound
//                         --format csv` reads, computes and writes, into
//                         memory, on every core (real time); per_size is the
//                         time of one droplet size; cli/sweep191/jobs1 the
//                         same with --jobs 1
//   cli/jobs/N/FORMAT/WHAT a sweep of 1901 sizes (0.1:2:0.001) in each format
//                         for each WHAT (each estimate alone, the three, the
//                         three with column, view and profile), on N = 2, 4
//                         and 8 threads pinned to as many processors (where
//                         the process may run on that many; real time), each
//                         run beside the same sweep
//                         with --jobs 1, its floor, run just before it:
//                         wall_ratio and cpu_ratio are the threads' wall and
//                         CPU time (of the whole process) over the one
//                         thread's, the median of the pairs' ratios
//   plot/first-paint/1    "Tracer la courbe…" after "tr. ondes sonores" until
//                         the plot window has painted its one curve of 191
//                         sizes (real time: the sweep runs off the window's
//                         thread, on every core); plot/first-paint/4 the same
//                         with the three variants overlaid at once;
//                         floor/sweep191-sound: the command line's same sweep,
//                         `skycalc --variant 3 --droplet 0.1:2:0.01 sound
//                         --format csv`, into memory
//   numeric/Exp/model     one correctly rounded Exp, over the arguments the
//                         three estimates of each variant give it at droplets
//                         of 0.1, 0.5, 1 and 2 mm, in the order they come;
//                         numeric/Exp/random over random arguments of its
//                         whole finite range; floor/expl/model and
//                         floor/expl/random: the C library's expl over the
//                         same; the same four for Ln and logl
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "numeric/computation.h"
#include "cli/cli.h"
#include "atmosphere/window/form.h"
#include "atmosphere/window/plot_window.h"
#include "platform/canvas.h"
#include "numeric/exp_ln.h"
#include "numeric/numtext.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sched.h>

namespace {

// A form after "Entrée données" with droplets of 0.5 mm: the session of the
// handler benchmarks.
atmosphere::TForm1& Session()
{
    static std::unique_ptr<atmosphere::TForm1> form = [] {
        auto f = std::make_unique<atmosphere::TForm1>(3, '.');
        f->Button1->Click();
        f->Edit1->SetText("0.5");
        return f;
    }();
    return *form;
}

platform::TButton* ButtonOf(atmosphere::TForm1& form, int n)
{
    platform::TButton* const buttons[] = {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5};
    return buttons[n - 1];
}

void Handler(benchmark::State& state, int n)
{
    atmosphere::TForm1& form = Session();
    platform::TButton* button = ButtonOf(form, n);
    for (auto _ : state)
        button->Click();
}

// One drawing operation of a click, with everything it needs precomputed.
struct FloorOp {
    bool isText = false;
    QRect rect;
    QColor pen;
    QColor brush;
    bool solid = true;
    QFont font;
    QPoint baseline;
    QString text;
};

// Records the canvas calls of button n in the session and turns them into
// plain drawing operations.
std::vector<FloorOp> FloorOps(int n)
{
    atmosphere::TForm1& form = Session();
    std::vector<std::string> lines;
    form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
    ButtonOf(form, n)->Click();
    form.Canvas()->SetTrace({});

    std::vector<FloorOp> ops;
    QColor pen, brush, fontColour;
    bool solid = true;
    QFont font;
    for (const std::string& line : lines) {
        int a = 0, b = 0, c = 0, d = 0, consumed = 0;
        if (std::sscanf(line.c_str(), "pen.color %d %d %d", &a, &b, &c) == 3) {
            pen = QColor(a, b, c);
        } else if (std::sscanf(line.c_str(), "brush.color %d %d %d", &a, &b, &c) == 3) {
            brush = QColor(a, b, c);
            solid = true;
        } else if (line == "brush.style clear") {
            solid = false;
        } else if (std::sscanf(line.c_str(), "font.color %d %d %d", &a, &b, &c) == 3) {
            fontColour = QColor(a, b, c);
        } else if (line.starts_with("font.")) {
            font = QFont("Arial");
            font.setBold(true);
            font.setPixelSize(drawing::PointsToPixels(6));
        } else if (std::sscanf(line.c_str(), "rectangle %d %d %d %d", &a, &b, &c, &d) == 4) {
            ops.push_back({false, QRect(a, b, c - a - 1, d - b - 1), pen, brush, solid, {}, {}, {}});
        } else if (std::sscanf(line.c_str(), "textout %d %d %n", &a, &b, &consumed) == 2) {
            const int ascent = QFontMetrics(font).ascent();
            ops.push_back({true,
                           {},
                           fontColour,
                           brush,
                           solid,
                           font,
                           QPoint(a, b + ascent),
                           QString::fromStdString(line.substr(static_cast<std::size_t>(consumed)))});
        }
    }
    return ops;
}

void Floor(benchmark::State& state, int n)
{
    const std::vector<FloorOp> ops = FloorOps(n);
    QImage surface(drawing::Canvas::kMinWidth, drawing::Canvas::kMinHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A click starts from a clean surface.
        surface.fill(Qt::transparent);
        QPainter p(&surface);
        for (const FloorOp& op : ops) {
            if (op.isText) {
                p.setPen(op.pen);
                p.setFont(op.font);
                p.setBackgroundMode(op.solid ? Qt::OpaqueMode : Qt::TransparentMode);
                p.setBackground(op.brush);
                p.drawText(op.baseline, op.text);
            } else {
                p.setPen(op.pen);
                p.setBrush(op.solid ? QBrush(op.brush) : QBrush(Qt::NoBrush));
                p.drawRect(op.rect);
            }
        }
    }
    state.counters["operations"] = static_cast<double>(ops.size());
}

// Start-up: creating the main form, beside creating the same widgets with
// plain Qt calls.
void StartForm(benchmark::State& state)
{
    for (auto _ : state) {
        atmosphere::TForm1 form(1, '.');
        benchmark::DoNotOptimize(&form);
    }
}

void StartFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget form;
        form.setWindowTitle("Form1");
        form.resize(662, 439);
        QFont font("Tahoma");
        font.setPixelSize(11);
        form.setFont(font);
        auto* label = new QLabel("taille goutte (mm)", &form);
        label->setGeometry(272, 8, 84, 13);
        const char* captions[] = {"Entrée données", "vue atmosphere", "tr. ondes lumineuses", "tr. ondes élec.-méc.",
                                  "tr. ondes sonores"};
        const int tops[] = {16, 88, 160, 224, 288};
        for (int k = 0; k < 5; ++k) {
            auto* button = new QPushButton(QString::fromUtf8(captions[k]), &form);
            button->setGeometry(24, tops[k], 105, k < 2 ? 49 : 41);
        }
        auto* edit = new QLineEdit("Edit1", &form);
        edit->setGeometry(272, 24, 105, 21);
        benchmark::DoNotOptimize(&form);
    }
}

void NumberText(benchmark::State& state)
{
    const long double values[] = {0.0L,
                                  289.155710012912L,
                                  -273.15L,
                                  0.000123894512L,
                                  2.9993266043e-29L,
                                  299462945.587181L,
                                  1.0121249453761L,
                                  0.0139803224671638L};
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numeric::FloatToStr(values[k], '.'));
        k = (k + 1) % std::size(values);
    }
}

void DropletText(benchmark::State& state)
{
    const char* texts[] = {"0.5", "1.25", "0.05", "2", "1e-1", "  0.75 "};
    std::size_t k = 0;
    const numeric::Computation computing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atmosphere::DropletSize(texts[k], '.'));
        k = (k + 1) % std::size(texts);
    }
}

// The processors this process may run on, in order.
std::vector<int> AllowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    }
    return cpus;
}

// For its life, the calling thread (and the threads it starts) runs on the
// first `count` of the processors it may run on; then as before.
class Pinned {
public:
    explicit Pinned(unsigned count)
    {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t set;
        CPU_ZERO(&set);
        const std::vector<int> cpus = AllowedCpus();
        for (unsigned k = 0; k < count && k < cpus.size(); ++k)
            CPU_SET(cpus[k], &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    ~Pinned() { sched_setaffinity(0, sizeof before_, &before_); }
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

private:
    cpu_set_t before_;
};

// The middle value (the mean of the two middle ones), 0 of none.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    if (values.size() % 2 == 1)
        return values[middle];
    const double upper = values[middle];
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

// A sweep on `jobs` threads against the same on one, both on the same
// `jobs` processors, each run timed on the wall clock and on the process's
// CPU clock (every thread's time), the one thread's run just before the
// others' so that both see the same machine.
void JobsSweep(benchmark::State& state, unsigned jobs, std::string_view format, std::vector<std::string_view> what)
{
    const std::string many = std::to_string(jobs);
    const auto request = [&](std::string_view threads) {
        std::vector<std::string_view> args = {"--droplet", "0.1:2:0.001", "--format", format, "--jobs", threads};
        args.insert(args.end(), what.begin(), what.end());
        return cli::ParseCommandLine(args, '.').request;
    };
    const cli::Request one = request("1");
    const cli::Request several = request(many);
    std::string out;
    const auto timed = [&](const cli::Request& r, double& wall, double& cpu) {
        out.clear();
        const std::clock_t cpuStart = std::clock();
        const auto wallStart = std::chrono::steady_clock::now();
        cli::Run(r, [&](std::string_view piece) { out += piece; });
        benchmark::DoNotOptimize(out.data());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    };
    // Each pair's ratios, of which the median is told: on a shared machine
    // a burst of other work that falls on one run of a pair says nothing of
    // the threads.
    std::vector<double> wallRatios, cpuRatios;
    const Pinned pinned(jobs);
    for (auto _ : state) {
        double wallOne = 0, cpuOne = 0, wallSeveral = 0, cpuSeveral = 0;
        state.PauseTiming();
        timed(one, wallOne, cpuOne);
        state.ResumeTiming();
        timed(several, wallSeveral, cpuSeveral);
        if (wallOne > 0 && cpuOne > 0) {
            wallRatios.push_back(wallSeveral / wallOne);
            cpuRatios.push_back(cpuSeveral / cpuOne);
        }
    }
    state.counters["sizes"] = static_cast<double>(several.prepared.sizes.size());
    state.counters["wall_ratio"] = Median(wallRatios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    // The goal: the wall time within 1.25/N of one thread's.
    state.counters["wall_ratio_x_N"] = Median(wallRatios) * jobs;
}

// The command line's sweep of 191 droplet sizes, as CSV into memory: no
// painting, so a size costs a fraction of the three estimates' clicks. On
// the default threads (every core), or with `extra` options.
void CliSweepOf(benchmark::State& state, std::vector<std::string_view> args);

void CliSweep(benchmark::State& state, std::vector<std::string_view> extra)
{
    std::vector<std::string_view> args = {"--droplet", "0.1:2:0.01", "light", "radio", "sound", "--format", "csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    CliSweepOf(state, std::move(args));
}

// The command line `args`, run into memory.
void CliSweepOf(benchmark::State& state, std::vector<std::string_view> args)
{
    std::string out;
    std::size_t sizes = 0;
    unsigned jobs = 0;
    for (auto _ : state) {
        out.clear();
        const cli::Command command = cli::ParseCommandLine(args, '.');
        jobs = command.request.prepared.jobs;
        sizes = command.request.prepared.sizes.size();
        cli::Run(command.request, [&](std::string_view piece) { out += piece; });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sizes"] = static_cast<double>(sizes);
    state.counters["jobs"] = jobs;
    state.counters["per_size"] = benchmark::Counter(
        static_cast<double>(sizes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// From the menu command to the plot window's first paint with every curve
// ready: the column in use alone, or with the three variants overlaid.
void PlotFirstPaint(benchmark::State& state, bool overlay)
{
    atmosphere::TForm1 form(3, '.');
    form.Button1->Click();
    form.Edit1->SetText("0.5");
    form.Button5->Click();
    form.show();
    for (auto _ : state) {
        auto* window = static_cast<atmosphere::PlotWindow*>(form.Plot());
        bool painted = false;
        window->onReadyPainted = [&painted] { painted = true; };
        if (overlay)
            for (std::size_t source = 1; source <= 3; ++source)
                window->ShowSource(source, true);
        // Sleeps between events, leaving the cores to the sweep; the timer
        // wakes it to look at the deadline.
        const QDeadlineTimer deadline(60000);
        QTimer wake;
        wake.start(100);
        while (!painted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!painted)
            state.SkipWithError("the plot window never painted its curves");
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The arguments of Exp and Ln, each as the model's type and as the C
// library's long double (the same value).
struct Arguments {
    std::vector<numeric::Extended> values;
    std::vector<long double> floor;
    void Add(numeric::ExtendedBits b)
    {
        values.push_back(numeric::ExtendedFromBits(b));
        floor.push_back(static_cast<long double>(numeric::SoftFromBits(b)));
    }
};
Arguments gModelExp, gModelLn, gRandomExp, gRandomLn;

void RecordArgument(numeric::ElementaryFunction f, numeric::ExtendedBits x)
{
    (f == numeric::ElementaryFunction::Exp ? gModelExp : gModelLn).Add(x);
}

void CollectArguments()
{
    numeric::ObserveArguments(RecordArgument);
    const numeric::Computation computing;
    atmosphere::FigureSink ignore;
    for (int variant = 1; variant <= 3; ++variant) {
        atmosphere::LayerColumn column;
        atmosphere::FillColumn(column, variant);
        for (const char* size : {"0.1", "0.5", "1", "2"}) {
            const atmosphere::DropletReader read = [size] { return atmosphere::DropletSize(size, '.'); };
            for (const auto e : {atmosphere::Estimate::Light, atmosphere::Estimate::Radio, atmosphere::Estimate::Sound})
                atmosphere::Compute(e, column, read, ignore);
        }
    }
    numeric::ObserveArguments(nullptr);
    // Random: exp between the underflow to zero and the overflow, ln over
    // every positive finite value; xorshift64*, the same every run.
    std::uint64_t state = 88172645463325252u;
    const auto next = [&state] {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Du;
    };
    for (int k = 0; k < 4096; ++k) {
        const long double x = static_cast<long double>(next() >> 11) * 0x1p-53L * 22740.0L - 11390.0L;
        gRandomExp.Add(numeric::BitsOf(numeric::Extended(x)));
        gRandomLn.Add({false, 1 + static_cast<unsigned>(next() % 0x7FFE), next() | (std::uint64_t{1} << 63)});
    }
}

template <class F, class T>
void Calls(benchmark::State& state, F f, const std::vector<T>& arguments)
{
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(arguments[k]));
        k = k + 1 == arguments.size() ? 0 : k + 1;
    }
    state.counters["arguments"] = static_cast<double>(arguments.size());
}

// Variant 3's profile as a file.
const std::string& ProfileText()
{
    static const std::string text =
        atmosphere::report::ProfileCsv(atmosphere::BuiltInProfile(3), atmosphere::ProfileSource::BuiltIn(3));
    return text;
}

void ProfileRead(benchmark::State& state)
{
    const numeric::Computation computing;
    for (auto _ : state)
        benchmark::DoNotOptimize(atmosphere::report::ReadProfile(ProfileText(), "v3.csv"));
}

void ProfileReadFloor(benchmark::State& state)
{
    const std::string& text = ProfileText();
    for (auto _ : state) {
        double sum = 0;
        const char* field = text.data();
        for (const char* p = text.data(); p != text.data() + text.size(); ++p) {
            if (*p != ',' && *p != '\r')
                continue;
            double value = 0;
            if (std::from_chars(field, p, value).ec == std::errc())
                sum += value;
            field = p + (*p == '\r' ? 2 : 1);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Register()
{
    CollectArguments();
    const auto exp = [](numeric::Extended x) { return numeric::Exp(x); };
    const auto ln = [](numeric::Extended x) { return numeric::Ln(x); };
    const auto expFloor = [](long double x) { return expl(x); };
    const auto lnFloor = [](long double x) { return logl(x); };
    for (const auto& [set, exps, lns] :
         {std::tuple("model", &gModelExp, &gModelLn), std::tuple("random", &gRandomExp, &gRandomLn)}) {
        const std::string suffix = std::string("/") + set;
        benchmark::RegisterBenchmark(("numeric/Exp" + suffix).c_str(),
                                     [=](benchmark::State& s) { Calls(s, exp, exps->values); });
        benchmark::RegisterBenchmark(("floor/expl" + suffix).c_str(),
                                     [=](benchmark::State& s) { Calls(s, expFloor, exps->floor); });
        benchmark::RegisterBenchmark(("numeric/Ln" + suffix).c_str(),
                                     [=](benchmark::State& s) { Calls(s, ln, lns->values); });
        benchmark::RegisterBenchmark(("floor/logl" + suffix).c_str(),
                                     [=](benchmark::State& s) { Calls(s, lnFloor, lns->floor); });
    }

    benchmark::RegisterBenchmark("handler/Button1Click", Handler, 1);
    for (int n = 2; n <= 5; ++n) {
        const std::string name = "Button" + std::to_string(n) + "Click";
        benchmark::RegisterBenchmark(("handler/" + name).c_str(), Handler, n);
        benchmark::RegisterBenchmark(("floor/" + name).c_str(), Floor, n);
    }
    benchmark::RegisterBenchmark("startup/TForm1", StartForm);
    benchmark::RegisterBenchmark("floor/startup", StartFloor);
    benchmark::RegisterBenchmark("text/number", NumberText);
    benchmark::RegisterBenchmark("text/droplet", DropletText);
    // In real time: the threads' time is not the calling thread's.
    benchmark::RegisterBenchmark("cli/sweep191", CliSweep, std::vector<std::string_view>{})->UseRealTime();
    benchmark::RegisterBenchmark("cli/sweep191/jobs1", CliSweep, std::vector<std::string_view>{"--jobs", "1"})
        ->UseRealTime();
    const std::pair<const char*, std::vector<std::string_view>> whats[] = {
        {"light", {"light"}},
        {"radio", {"radio"}},
        {"sound", {"sound"}},
        {"three", {"light", "radio", "sound"}},
        {"all", {"column", "view", "light", "radio", "sound", "profile"}},
    };
    // On 2, 4 and 8 processors, where the process may run on that many.
    const std::size_t cpus = AllowedCpus().size();
    for (const unsigned jobs : {2u, 4u, 8u}) {
        if (jobs > cpus)
            continue;
        for (const std::string_view format : {"table", "csv", "json"}) {
            for (const auto& [name, what] : whats) {
                const std::string title = "cli/jobs/" + std::to_string(jobs) + "/" + std::string(format) + "/" + name;
                benchmark::RegisterBenchmark(title.c_str(), JobsSweep, jobs, format, what)->UseRealTime();
            }
        }
    }
    benchmark::RegisterBenchmark("plot/first-paint/1", PlotFirstPaint, false)->UseRealTime();
    benchmark::RegisterBenchmark("plot/first-paint/4", PlotFirstPaint, true)->UseRealTime();
    benchmark::RegisterBenchmark(
        "floor/sweep191-sound", CliSweepOf,
        std::vector<std::string_view>{"--variant", "3", "--droplet", "0.1:2:0.01", "sound", "--format", "csv"})
        ->UseRealTime();
    benchmark::RegisterBenchmark("profile/read", ProfileRead);
    benchmark::RegisterBenchmark("floor/profile-read", ProfileReadFloor);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
