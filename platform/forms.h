// A form with push buttons, edit boxes and labels, laid out in pixels, whose
// buttons run click handlers. A handler's error ends the handler and goes to
// the application's error box; the form stays usable.
#pragma once

#include "platform/canvas.h"
#include "drawing/hits.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm;

class TControl : public TObject {
public:
    QWidget* Widget() const { return widget_; }
    void SetBounds(int left, int top, int width, int height);

protected:
    explicit TControl(QWidget* widget) : widget_(widget) {}

private:
    QWidget* widget_;  // owned by the form's widget tree
};

class TButton : public TControl {
public:
    explicit TButton(TForm& owner);
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Presses the button as a person would: its OnClick handler runs.
    void Click();
    TNotifyEvent OnClick;

private:
    QPushButton* button_;
};

class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);
    std::string Text() const;
    void SetText(std::string_view text);

private:
    QLineEdit* edit_;
};

class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // The control the label names: screen readers announce that control
    // by the label's text.
    void SetFocusControl(TControl* control);

private:
    QLabel* label_;
};

class TForm : public QWidget, public TObject {
public:
    TForm();
    ~TForm() override;

    TCanvas* Canvas() { return &canvas_; }
    void SetCaption(std::string_view caption);
    void SetClientSize(int width, int height);
    // Keyboard focus moves through the controls in this order, and round.
    void SetTabOrder(const std::vector<TControl*>& order);

    // Creates a control owned by the form.
    template <class Control>
    Control* Create()
    {
        auto control = std::make_unique<Control>(*this);
        Control* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }

    // Runs a click handler as one event: the floating-point fault flags start
    // clear, an error ends the handler and is shown once painting is done.
    // A click that paints starts from a clean surface: just before its first
    // canvas call the surface and its painted places are cleared, so what
    // the window shows is that one click's picture. A click that makes no
    // canvas call leaves the picture as it was.
    void RunHandler(const TNotifyEvent& handler, TObject* sender);
    // Whether the click being run has made a canvas call yet.
    bool ClickHasPainted() const { return clickHasPainted_; }

    // The painted places and their tooltips, shown when the pointer rests on
    // the surface outside the controls.
    drawing::HitMap& Hits() { return hits_; }
    // The tooltip the form shows at a point of its own (none over a control).
    drawing::Tip TipAt(QPoint point) const;

    // A command of the form's context menu (a right click outside the
    // controls), also run by its shortcut anywhere in the window unless the
    // focused control uses that key itself. Greyed out until enabled, unless
    // `enabled` from the start.
    QAction* AddCommand(std::string_view caption, const QKeySequence& shortcut, std::function<void()> run,
                        bool enabled = false);
    // A line between the commands added before and those added after.
    void AddCommandSeparator();
    // A submenu of the context menu, shown as `caption` with its arrow after
    // the commands added before it, never greyed out; its own commands are
    // added with AddSubCommand.
    QMenu* AddCommandMenu(std::string_view caption);
    // A command of `submenu`, run as AddCommand's are, never greyed out.
    QAction* AddSubCommand(QMenu* submenu, std::string_view caption, std::function<void()> run);
    // The commands in the order added, a submenu's among them (not the
    // submenu itself).
    const std::vector<QAction*>& Commands() const { return commands_; }

    // A file dropped on the form (one local file, from a file manager) is
    // handed to `open`, by its path.
    void AcceptFileDrops(std::function<void(const std::string& path)> open);

    // The whole painted surface as the window shows it: painted pixels over
    // the form's background, at the surface's pixel ratio. Null before any
    // painting.
    QImage Picture() const;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A command run in a computation of its own, among Commands().
    QAction* NewCommand(std::string_view caption, std::function<void()> run);

    TCanvas canvas_;
    drawing::HitMap hits_;
    bool clickHasPainted_ = false;
    std::vector<QAction*> commands_;
    std::vector<QAction*> menu_;  // the commands, the separators between them and the submenus
    std::function<void(const std::string&)> openDropped_;
    std::vector<std::unique_ptr<TControl>> controls_;
};

// Shows an error that escaped a handler. By default a modal error box titled
// with the program's name; the handler can be replaced (the trace tool prints
// the message instead).
using ErrorHandler = std::function<void(const std::string& message)>;
void SetErrorHandler(ErrorHandler handler);
void ShowException(const std::string& message);

// Shows a warning: what was done stands, but the person should know. By
// default a modal warning box titled with the program's name, which the
// person dismisses; the handler can be replaced (tests read the message).
void SetWarningHandler(ErrorHandler handler);
void ShowWarning(const std::string& message);

}  // namespace platform
