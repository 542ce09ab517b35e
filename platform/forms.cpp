/*
 * Wraps Qt widgets as the controls and the form that handlers work with, and runs those handlers.
 * A button's click goes to TForm::RunHandler, which lets the handler draw on the canvas, keeps the
 * message of what it throws, ends the painting, asks for a repaint and only then shows the error.
 * paintEvent copies the retained surface to the window, while hits_ supplies the tips for places
 * on it. Menu commands and file drops run outside RunHandler, each under its own
 * numeric::Computation. Errors and warnings both end in ShowBox.
 */
#include "platform/forms.h"

#include "numeric/computation.h"
#include "numeric/errors.h"
#include "platform/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QUrl>

#include <optional>

namespace platform {
namespace {

ErrorHandler& CurrentErrorHandler()
{
    // Built on first use, so a handler can be set at any point of the program's start. It is empty
    // until then, and ShowBox shows a real box.
    static ErrorHandler handler;
    return handler;
}

ErrorHandler& CurrentWarningHandler()
{
    static ErrorHandler handler;
    return handler;
}

// The designed form font: Tahoma with 11-pixel characters, or the nearest
// sans-serif face.
QFont FormFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// The one local file a drop carries, if it carries exactly that.
std::optional<QString> DroppedFile(const QMimeData* data)
{
    // The count is tested before constFirst, which must not be called on an empty list. Two files,
    // or a link to a web page, give no file.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

}  // namespace

void TControl::SetBounds(int left, int top, int width, int height) { widget_->setGeometry(left, top, width, height); }

TButton::TButton(TForm& owner) : TControl(new QPushButton(&owner))
{
    button_ = static_cast<QPushButton*>(Widget());
    button_->setAutoDefault(false);
    // OnClick is read when the click comes, so a handler assigned or replaced after construction
    // is the one that runs.
    QObject::connect(button_, &QPushButton::clicked, &owner, [this, &owner] { owner.RunHandler(OnClick, this); });
}

std::string TButton::Caption() const { return button_->text().toStdString(); }
void TButton::SetCaption(std::string_view caption) { button_->setText(ToQString(caption)); }
// Takes the same path as a user's click, through the clicked signal and RunHandler; Qt ignores it
// while the button is disabled.
void TButton::Click() { button_->click(); }

TEdit::TEdit(TForm& owner) : TControl(new QLineEdit(&owner)) { edit_ = static_cast<QLineEdit*>(Widget()); }

std::string TEdit::Text() const { return edit_->text().toStdString(); }
void TEdit::SetText(std::string_view text) { edit_->setText(ToQString(text)); }

TLabel::TLabel(TForm& owner) : TControl(new QLabel(&owner)) { label_ = static_cast<QLabel*>(Widget()); }

std::string TLabel::Caption() const { return label_->text().toStdString(); }
void TLabel::SetCaption(std::string_view caption) { label_->setText(ToQString(caption)); }
// The buddy receives the focus when the label's mnemonic key is pressed; a null control removes
// it.
void TLabel::SetFocusControl(TControl* control) { label_->setBuddy(control ? control->Widget() : nullptr); }

TForm::TForm()
{
    // Closing the window hides it without deleting it, so its lifetime stays with the code that
    // made it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(FormFont());
}

TForm::~TForm()
{
    // The controls' widgets are children of the form and go with it.
    controls_.clear();
}

void TForm::SetCaption(std::string_view caption) { setWindowTitle(ToQString(caption)); }
void TForm::SetClientSize(int width, int height) { resize(width, height); }

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. Writing k + 1 < size() keeps
    // an empty list from wrapping the unsigned size below zero.
    for (std::size_t k = 0; k + 1 < order.size(); ++k)
        QWidget::setTabOrder(order[k]->Widget(), order[k + 1]->Widget());
}

// The error is carried out of the inner scope, so its box opens once the click's computation is
// over and the canvas is complete.
void TForm::RunHandler(const TNotifyEvent& handler, TObject* sender)
{
    std::optional<std::string> error;
    {
        // A click computes the model from clear fault flags; the toolkit's are
        // back afterwards.
        const numeric::Computation click;
        canvas_.SetDevicePixelRatio(devicePixelRatioF());
        clickHasPainted_ = false;
        // The old picture and its tips are erased only when the handler makes its first canvas
        // call. A handler that fails or returns before that leaves them as they were.
        canvas_.BeforeNextCall([this] {
            canvas_.Clear();
            hits_.Clear();
            clickHasPainted_ = true;
        });
        try {
            if (handler)
                handler(sender);
        } catch (const numeric::Exception& e) {
            error = e.Message();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Cancels the hook if the handler drew nothing; left in place, it would erase the picture
        // at some later canvas call.
        canvas_.BeforeNextCall({});
        canvas_.EndPaint();
    }
    // Only queues the repaint, which can then happen while the error box is open.
    update();
    if (error)
        ShowException(*error);
}

drawing::Tip TForm::TipAt(QPoint point) const
{
    // Over a child widget there is no tip from the canvas, even if a painted place lies beneath.
    if (childAt(point) != nullptr)
        return {};
    return hits_.At(point.x(), point.y());
}

QAction* TForm::NewCommand(std::string_view caption, std::function<void()> run)
{
    // The form is the action's parent and deletes it, so commands_ and the menus hold plain
    // pointers.
    auto* action = new QAction(ToQString(caption), this);
    QObject::connect(action, &QAction::triggered, this, [run = std::move(run)] {
        const numeric::Computation command;
        run();
    });
    // Separators and submenus do not enter commands_, so contextMenuEvent can tell from it whether
    // there is anything to run.
    commands_.push_back(action);
    return action;
}

QAction* TForm::AddCommand(std::string_view caption, const QKeySequence& shortcut, std::function<void()> run,
                           bool enabled)
{
    QAction* action = NewCommand(caption, std::move(run));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(enabled);
    // The context menu exists only while it is open, so the action is added to the form itself for
    // its shortcut to work at other times.
    addAction(action);
    menu_.push_back(action);
    return action;
}

void TForm::AddCommandSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    menu_.push_back(separator);
}

QMenu* TForm::AddCommandMenu(std::string_view caption)
{
    auto* submenu = new QMenu(ToQString(caption), this);
    // The submenu is listed through its menuAction, which lets menu_ hold commands, separators and
    // submenus alike in the order they were added.
    menu_.push_back(submenu->menuAction());
    return submenu;
}

QAction* TForm::AddSubCommand(QMenu* submenu, std::string_view caption, std::function<void()> run)
{
    QAction* action = NewCommand(caption, std::move(run));
    submenu->addAction(action);
    return action;
}

void TForm::AcceptFileDrops(std::function<void(const std::string& path)> open)
{
    openDropped_ = std::move(open);
    // An empty function turns drops off again.
    setAcceptDrops(static_cast<bool>(openDropped_));
}

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (openDropped_ && DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (openDropped_ && DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TForm::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = DroppedFile(event->mimeData());
    if (!openDropped_ || !file)
        return;
    event->acceptProposedAction();
    // Must stay in scope until openDropped_ returns.
    const numeric::Computation drop;  // the dropped profile is read and checked
    openDropped_(file->toStdString());
}

QImage TForm::Picture() const
{
    const QImage& surface = canvas_.Surface();
    if (surface.isNull())
        return {};
    // The format has no alpha, so the form's background is filled in first and shows wherever the
    // surface is transparent. Both images have the same ratio, so the surface is copied pixel for
    // pixel. The controls are not part of the picture.
    QImage picture(surface.size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(surface.devicePixelRatio());
    picture.fill(palette().color(backgroundRole()));
    QPainter p(&picture);
    p.drawImage(QPointF(0, 0), surface);
    return picture;
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const drawing::Tip tip = TipAt(help->pos());
        if (tip.text.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Given the tip's rectangle, Qt hides the text as soon as the mouse leaves that place.
            QToolTip::showText(help->globalPos(), ToQString(tip.text), this,
                               QRect(tip.place.x, tip.place.y, tip.place.width, tip.place.height));
        }
        return true;
    }
    return QWidget::event(event);
}

void TForm::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click over a child widget does not open the form's menu, but a request from the
    // keyboard does, wherever the position falls.
    if (commands_.empty() || (event->reason() == QContextMenuEvent::Mouse && childAt(event->pos()) != nullptr)) {
        event->ignore();
        return;
    }
    // Rebuilt at each request; the menu does not own the actions added to it, so they outlive it.
    QMenu menu(this);
    for (QAction* action : menu_)
        menu.addAction(action);
    menu.exec(event->globalPos());
}

void TForm::paintEvent(QPaintEvent* event)
{
    // The window may have moved to a screen with another ratio since the last click, so the
    // surface is brought to the current one before it is read.
    canvas_.SetDevicePixelRatio(devicePixelRatioF());
    const QImage& surface = canvas_.Surface();
    if (surface.isNull())
        return;
    QPainter p(this);
    const QRect area = event->rect().intersected(QRect(0, 0, TCanvas::kMinWidth, TCanvas::kMinHeight));
    if (area.isEmpty())
        return;
    const qreal ratio = surface.devicePixelRatio();
    // The source is in the image's own pixels: at ratio 2, the area (10, 20, 30, 40) is read from
    // (20, 40, 60, 80).
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    p.drawImage(QRectF(area), surface, source);
}

void SetErrorHandler(ErrorHandler handler) { CurrentErrorHandler() = std::move(handler); }

namespace {

// The box of an error or a warning, or the handler put in its place.
void ShowBox(QMessageBox::Icon icon, const ErrorHandler& handler, const std::string& message)
{
    // Shown inside a menu command too: the box's arithmetic is the toolkit's.
    const numeric::ForeignArithmetic toolkit;
    // A handler replaces the box entirely, so nothing waits for the user unless the handler does.
    if (handler) {
        handler(message);
        return;
    }
    QMessageBox box(icon, QCoreApplication::applicationName(), ToQString(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Blocks until the box is closed, while its own event loop keeps the other windows repainting.
    box.exec();
}

}  // namespace

void ShowException(const std::string& message) { ShowBox(QMessageBox::Critical, CurrentErrorHandler(), message); }

void SetWarningHandler(ErrorHandler handler) { CurrentWarningHandler() = std::move(handler); }

void ShowWarning(const std::string& message) { ShowBox(QMessageBox::Warning, CurrentWarningHandler(), message); }

}  // namespace platform
