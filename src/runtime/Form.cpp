#include "runtime/Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace rt {

namespace {
// The client area paints the window's back colour.
class ClientWidget : public QWidget, public PlainBackground {
public:
    explicit ClientWidget(Form* f) : form_(f) {}
    std::optional<QColor> plainColourUnder(const QRect&) const override { return toQColor(form_->BackColor()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(form_->BackColor()));
    }

private:
    Form* form_;
};

struct Registry {
    std::map<std::type_index, Form*> byType;
    std::vector<Form*> order;
    Form* active = nullptr;
    MdiForm* main = nullptr;
    QPointer<QMdiArea> bareArea;
};
Registry& reg()
{
    static Registry r;
    return r;
}

Form* formOf(const QWidget* w)
{
    for (Form* f : reg().order)
        if (f->window() == w)
            return f;
    return nullptr;
}

constexpr Qt::WindowStates kMinOrMax = Qt::WindowMinimized | Qt::WindowMaximized;

// The main window's area, where the child windows live. QMdiArea works out whether it needs its
// scroll bars, and how far they reach, only on some occasions: in its event filter on each child
// window, when the child moves or changes size; when its view changes size; when a child leaves it;
// when a maximized child becomes the active one. While the active child is maximized it measures
// that child alone, otherwise every child. A window opened in front of a maximized one (a window
// with a fixed border) is placed while the maximized one is still the active one, and its becoming
// active is none of those occasions: the bars would stay as they were for the maximized window,
// and the part of the new window beyond the area out of reach. So the runtime has the bars worked
// out again after each change of the active window or of a window's state, and after it closes or
// arranges windows.
//
// Qt has no public call for it. A move to the place a child already stands sends no event; a
// resize event of the view also has Qt arrange the minimized windows' icons its own way; switching
// the scroll-bar policy back and forth shows the bars and resizes the view and the maximized window
// twice. The runtime hands the area's filter what it receives when a child moves, for a child that
// stays where it is: the filter works out the bars, and the child is left as it was.
class ChildArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    void refreshScrollBars()
    {
        for (QMdiSubWindow* s : subWindowList()) {
            if (!s->isVisible())
                continue;
            QMoveEvent stays(s->pos(), s->pos());
            QMdiArea::eventFilter(s, &stays);
            return;
        }
    }
};

void refreshScrollBars(QMdiArea* area)
{
    if (auto* a = dynamic_cast<ChildArea*>(area))
        a->refreshScrollBars();
}

// The size the area's view takes once its scroll bars follow child windows that cover `spread`:
// a bar appears when they stand beyond the view, and takes its room from the view.
QSize viewOnceScrolled(const QMdiArea* area, const QRect& spread)
{
    const QSize whole = area->maximumViewportSize();
    const int barHeight = area->horizontalScrollBar()->sizeHint().height();
    const int barWidth = area->verticalScrollBar()->sizeHint().width();
    const auto across = [&](int width) { return spread.left() < 0 || spread.right() >= width; };
    const auto down = [&](int height) { return spread.top() < 0 || spread.bottom() >= height; };
    bool horizontal = across(whole.width()), vertical = down(whole.height());
    if (horizontal && !vertical)
        vertical = down(whole.height() - barHeight);
    if (vertical && !horizontal)
        horizontal = across(whole.width() - barWidth);
    return whole - QSize(vertical ? barWidth : 0, horizontal ? barHeight : 0);
}

void iconsInFront(QMdiArea* area);

// The frame of a child window. Qt brings a child back from the maximized or minimized state at a
// size it remembers, which for a window first shown maximized is no more than its title bar: the
// runtime gives the window its own normal placement instead.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(Form* form) : form_(form) {}
    QSize sizeHint() const override
    {
        return form_->normalPixels().size();
    }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange) {
            QMdiSubWindow::changeEvent(e);
            return;
        }
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        form_->holdPlacement(true);
        QMdiSubWindow::changeEvent(e);
        form_->holdPlacement(false);
        if ((before & kMinOrMax) && !(windowState() & kMinOrMax))
            form_->applyNormalPlacement();
        if (!(before & Qt::WindowMinimized) && (windowState() & Qt::WindowMinimized))
            iconsInFront(mdiArea());
        refreshScrollBars(mdiArea());
    }

private:
    Form* form_;
};

// Qt gives the keyboard focus, and so the activation, to a child window it brings back to its
// normal state. While the runtime itself changes the states of the windows behind the active one,
// those passing activations are not the user's: the runtime ignores them and keeps the active one.
bool g_rearranging = false;

class Rearranging {
public:
    explicit Rearranging(QMdiArea* area) : area_(area), active_(area->activeSubWindow()), outer_(g_rearranging)
    {
        g_rearranging = true;
    }
    ~Rearranging()
    {
        if (!outer_ && active_ && active_->isVisible() && area_->activeSubWindow() != active_)
            area_->setActiveSubWindow(active_);
        g_rearranging = outer_;
    }

private:
    QMdiArea* area_;
    QPointer<QMdiSubWindow> active_;
    bool outer_;
};

// The child window the runtime is showing maximized right now. Qt shows it in its normal state
// first, and it becomes active then; it stands maximized when the showing is done.
QPointer<QMdiSubWindow> g_openingMaximized;

// Whether a shown child window other than `window` is maximized.
bool anotherMaximized(QMdiArea* area, const QMdiSubWindow* window)
{
    const QList<QMdiSubWindow*> all = area->subWindowList();
    return std::any_of(all.begin(), all.end(), [&](const QMdiSubWindow* s) {
        return s != window && s->isVisible() && s->isMaximized();
    });
}

// Qt puts the icon of a window the user minimizes in its own place in the row along the bottom of
// the area. The icons then stand in front of the other windows, so that none is left hidden behind
// a window larger than the area, as the welcome page restored on a small screen is. A maximized
// window still covers the whole area, icons included.
void iconsInFront(QMdiArea* area)
{
    if (!area || anotherMaximized(area, nullptr))
        return;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && s->isMinimized())
            s->raise();
}

// Child windows share the maximized state, as in a classic multiple-document program: while a
// child is maximized, the child that becomes active is maximized in its place (unless its fixed
// border forbids it, when it stands in its normal state in front of the maximized one), and only
// the active child stays maximized.
void shareMaximized(QMdiArea* area, QMdiSubWindow* active)
{
    if (!active || !active->isVisible() || active->isMinimized())
        return;
    Form* f = formOf(active);
    if (!anotherMaximized(area, active))
        return;
    if (!active->isMaximized() && (!f || !f->canMaximize()))
        return;
    // The others go back to their normal state behind it (Qt raises a restored window).
    const Rearranging keepActive(area);
    for (QMdiSubWindow* s : area->subWindowList())
        if (s != active && s->isVisible() && s->isMaximized())
            s->showNormal();
    // A window being opened maximized is not maximized here a second time.
    if (!active->isMaximized() && active != g_openingMaximized)
        active->showMaximized();
    active->raise();
}

// Takes a closing child window out of the area. The window in front of the others becomes the
// active one (Qt would pick one by its own order); when the closing window was maximized, the
// first window from the front that may be maximized takes the maximized state.
void closeChild(QMdiArea* area, QMdiSubWindow* closing)
{
    const bool wasActive = area->activeSubWindow() == closing;
    const bool wasMaximized = closing->isVisible() && closing->isMaximized();
    QMdiSubWindow* front = nullptr;
    QMdiSubWindow* maximize = nullptr;
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        QMdiSubWindow* s = *it;
        if (s == closing || !s->isVisible() || s->isMinimized())
            continue;
        if (!front)
            front = s;
        Form* f = formOf(s);
        if (!maximize && wasMaximized && f && f->canMaximize())
            maximize = s;
    }
    {
        const bool outer = g_rearranging;
        g_rearranging = true;
        area->removeSubWindow(closing);
        closing->hide();
        if (maximize)
            maximize->showMaximized();
        g_rearranging = outer;
    }
    if (wasActive && front) {
        front->raise();
        area->setActiveSubWindow(front);
    }
    refreshScrollBars(area);
}

// The top-level window the runtime last asked the window system to activate, until the window
// system reports it active. Activations reported before it are answers to earlier changes (on a
// desktop, the window manager gives the activation back to the main window when a tool window
// closes, and reports that after the program has already shown the next one): they are not the
// user turning to another window.
QPointer<QWidget> g_activationAsked;

bool answersEarlierChange(QObject* activated)
{
    if (!g_activationAsked)
        return false;
    if (g_activationAsked == activated) {
        g_activationAsked = nullptr;
        return false;
    }
    if (!g_activationAsked->isVisible()) {
        g_activationAsked = nullptr;
        return false;
    }
    return true;
}

// Window activation by the user (clicking another window) reaches the runtime here.
class ActivationWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (g_activationAsked && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) &&
            o->isWidgetType() && static_cast<QWidget*>(o)->window() != g_activationAsked) {
            // The user works in another window while the window system has not activated the
            // asked one (a window manager may refuse to): activations are the user's again.
            g_activationAsked = nullptr;
        }
        if (e->type() != QEvent::WindowActivate || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow())
            return false;
        if (answersEarlierChange(o))
            return false;
        for (Form* f : reg().order) {
            if (f->kind() == FormKind::TopLevel && f->window() == o) {
                Forms::setActive(f);
                return false;
            }
        }
        if (reg().main && reg().main->window() == o) {
            if (QMdiSubWindow* s = reg().main->mdiArea()->activeSubWindow())
                for (Form* f : reg().order)
                    if (f->window() == s)
                        Forms::setActive(f);
        }
        return false;
    }
};
void ensureWatcher()
{
    static ActivationWatcher* w = [] {
        auto* watcher = new ActivationWatcher(qApp);   // goes with the application
        qApp->installEventFilter(watcher);
        return watcher;
    }();
    (void)w;
}

void connectArea(QMdiArea* area)
{
    // The runtime, not Qt, decides which child is maximized when another becomes active.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [area](QMdiSubWindow* s) {
        if (!s || g_rearranging)
            return;
        shareMaximized(area, s);
        refreshScrollBars(area);
        // A window being opened maximized becomes active on its way, while Qt still shows it at
        // its normal size: its Activate handler runs once it stands maximized and its controls
        // are laid out (its showing makes it the active window then), as for any window.
        if (s == g_openingMaximized)
            return;
        for (Form* f : reg().order)
            if (f->window() == s && f->isLoaded()) {
                Forms::setActive(f);
                return;
            }
    });
}

// A child window's own menu (its frame's icon, or the menu bar's while it is maximized). Its
// Close item shows Ctrl+F4, the main window's key that closes the active child wherever the focus
// is in it, and holds no key of its own: Qt puts Ctrl+F4 there on some platforms, which would make
// the main window's key ambiguous and so dead, and Ctrl+W on others, which closes the window only
// while its frame has the focus. A child window is never kept in front of the others: the menu
// offers no "stay on top" item.
void tidySystemMenu(QMdiSubWindow* s)
{
    QMenu* menu = s->systemMenu();
    if (!menu || menu->actions().isEmpty())
        return;
    for (QAction* item : menu->actions())
        if (item->isCheckable())             // stay on top, the menu's only item with a mark
            menu->removeAction(item);
    QAction* close = menu->actions().constLast();   // Qt puts Close last, below a line
    close->setShortcuts({});
    close->setText(close->text().section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') +
                   QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Form

Form::Form(FormKind kind) : kind_(kind)
{
    ensureWatcher();
    client_ = new ClientWidget(this);
    client_->setAttribute(Qt::WA_OpaquePaintEvent);
    switch (kind) {
    case FormKind::MdiChild: {
        QMdiArea* area = Forms::mdiArea();
        QMdiSubWindow* s = new ChildFrame(this);
        tidySystemMenu(s);
        s->setWidget(client_);
        s->setAttribute(Qt::WA_DeleteOnClose, false);
        area->addSubWindow(s);
        s->hide();
        outer_ = s;
        break;
    }
    case FormKind::TopLevel:
        outer_ = client_;
        break;
    case FormKind::Mdi:
        outer_ = nullptr;  // set by MdiForm
        break;
    }
    if (outer_) {
        outer_->installEventFilter(this);
        if (outer_ != client_)
            client_->installEventFilter(this);
        outer_->resize(toPixels(width_), toPixels(height_));
    }
}

Form::~Form()
{
    Forms::forget(this);
    if (outer_)
        delete outer_.data();
}

QWidget* Form::window() const { return outer_; }
QMdiSubWindow* Form::sub() const { return qobject_cast<QMdiSubWindow*>(outer_.data()); }

QString Form::Caption() const { return outer_ ? caption_ : QString(); }
void Form::setCaption(const QString& c)
{
    caption_ = c;
    if (outer_)
        outer_->setWindowTitle(c);
}

void Form::syncStoredGeometry()
{
    // The user moved or sized the window in its normal state: the stored twips follow the pixels
    // (a value whose pixels did not change keeps its exact twips).
    if (placementHeld_ || !outer_ || !outer_->isVisible() || outer_->isMaximized() || outer_->isMinimized())
        return;
    const QRect g = outer_->isWindow() ? outer_->frameGeometry() : outer_->geometry();
    if (toPixels(width_) != g.width()) width_ = toTwips(g.width());
    if (toPixels(height_) != g.height()) height_ = toTwips(g.height());
    if (toPixels(left_) != g.x()) left_ = toTwips(g.x());
    if (toPixels(top_) != g.y()) top_ = toTwips(g.y());
}

QRect Form::currentPixels() const
{
    return outer_->isWindow() ? outer_->frameGeometry() : outer_->geometry();
}
bool Form::showsStoredPlacement() const
{
    return !outer_ || !outer_->isVisible() || (!outer_->isMaximized() && !outer_->isMinimized());
}
double Form::Left() const { return showsStoredPlacement() ? left_ : toTwips(currentPixels().x()); }
double Form::Top() const { return showsStoredPlacement() ? top_ : toTwips(currentPixels().y()); }
double Form::Width() const { return showsStoredPlacement() ? width_ : toTwips(currentPixels().width()); }
double Form::Height() const { return showsStoredPlacement() ? height_ : toTwips(currentPixels().height()); }

void Form::Move(double left, double top, double width, double height)
{
    if (WindowState() != 0)
        throw Error(384, "A form can't be moved or sized while minimized or maximized");
    if (width < 0 || height < 0)
        throw Error(380, "Invalid property value");
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (!outer_)
        return;
    const QRect r = normalPixels();
    if (outer_->isWindow()) {
        // A shown window's frame goes to Left/Top and has the outer size: its client area sits
        // inside the frame.
        int dw = 0, dh = 0, dx = 0, dy = 0;
        if (outer_->isVisible()) {
            dw = outer_->frameGeometry().width() - outer_->width();
            dh = outer_->frameGeometry().height() - outer_->height();
            dx = outer_->geometry().x() - outer_->frameGeometry().x();
            dy = outer_->geometry().y() - outer_->frameGeometry().y();
        }
        outer_->setGeometry(r.x() + dx, r.y() + dy, std::max(1, r.width() - dw), std::max(1, r.height() - dh));
        return;
    }
    if (borderStyle_ == 1)
        outer_->setFixedSize(r.size());
    outer_->setGeometry(r);
}

QRect Form::normalPixels() const
{
    return {toPixels(left_), toPixels(top_), std::max(1, toPixels(width_)), std::max(1, toPixels(height_))};
}

void Form::applyNormalPlacement()
{
    if (!outer_ || placementHeld_)
        return;
    QMdiSubWindow* s = sub();
    if (!s) {
        Move(left_, top_, width_, height_);
        return;
    }
    // A child window stands inside the main window's area, its title bar in view.
    QRect r = normalPixels();
    if (QMdiArea* a = s->mdiArea()) {
        // The area's view as the other windows leave it, once its scroll bars follow them.
        QRect others;
        for (QMdiSubWindow* other : a->subWindowList())
            if (other != s && other->isVisible())
                others |= other->geometry();
        const QRect inside(QPoint(0, 0), others.isNull() ? a->maximumViewportSize() : viewOnceScrolled(a, others));
        if (fitsArea_ && canMaximize())
            r.setSize(r.size().boundedTo(inside.size()).expandedTo(s->minimumSizeHint()));
        if (r.right() > inside.right())
            r.moveRight(inside.right());
        if (r.bottom() > inside.bottom())
            r.moveBottom(inside.bottom());
        if (r.left() < 0)
            r.moveLeft(0);
        if (r.top() < 0)
            r.moveTop(0);
    }
    if (borderStyle_ == 1)
        s->setFixedSize(r.size());
    s->setGeometry(r);
}

void Form::setBorderStyle(int style)
{
    borderStyle_ = style;
    QMdiSubWindow* s = sub();
    if (!s)
        return;
    if (style == 1) {
        // A title bar with the system menu and the close box only; the size is the code's.
        s->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        s->setFixedSize(normalPixels().size());
    } else {
        s->setWindowFlags(Qt::SubWindow);
        s->setMinimumSize(0, 0);
        s->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::setClientSize(double scaleWidth, double scaleHeight)
{
    if (!sub()) {
        Move(Left(), Top(), scaleWidth, scaleHeight);
        return;
    }
    // The frame of a child window: its borders and title bar around the inner area.
    outer_->ensurePolished();
    const QMargins m = outer_->contentsMargins();
    Move(Left(), Top(), scaleWidth + toTwips(m.left() + m.right()), scaleHeight + toTwips(m.top() + m.bottom()));
}

// A child window that will open maximized over another maximized child runs its Load handler at the
// inner size it will be shown at, which is the other one's: both fill the same area in the same
// frame. Its controls are then laid out, and its wrapped texts measured, once for what the user
// sees, instead of once at the normal size while it is hidden and again when it is shown. Its
// normal placement stays what its code set. (Alone, the size a maximized child will get is only
// known once Qt has maximized it: it loads at its normal size.)
QSize Form::innerSizeWhileLoading() const
{
    QMdiSubWindow* s = sub();
    if (!loading_ || !s || !s->mdiArea() || s->isVisible() || stateToOpenIn() != 2)
        return {};
    for (QMdiSubWindow* other : s->mdiArea()->subWindowList()) {
        if (other == s || !other->isVisible() || !other->isMaximized() || !formOf(other))
            continue;
        if (QWidget* inner = other->widget(); inner && inner->isVisible())
            return inner->size();
    }
    return {};
}

double Form::ScaleWidth() const
{
    if (!outer_)
        return 0;
    if (outer_ == client_ || client_->isVisible() || showingInner_)
        return toTwips(client_->width());
    if (const QSize opening = innerSizeWhileLoading(); opening.isValid())
        return toTwips(opening.width());
    const QMargins m = outer_->contentsMargins();
    return std::max(0.0, width_ - toTwips(m.left() + m.right()));
}

double Form::ScaleHeight() const
{
    if (!outer_)
        return 0;
    if (outer_ == client_ || client_->isVisible() || showingInner_)
        return toTwips(client_->height());
    if (const QSize opening = innerSizeWhileLoading(); opening.isValid())
        return toTwips(opening.height());
    const QMargins m = outer_->contentsMargins();
    return std::max(0.0, height_ - toTwips(m.top() + m.bottom()));
}

// The window's own setting, whatever the windows around it are set to.
bool Form::Enabled() const { return outer_ && !outer_->testAttribute(Qt::WA_ForceDisabled); }
void Form::setEnabled(bool v)
{
    if (outer_)
        outer_->setEnabled(v);
}

void Form::setMousePointer(int p)
{
    pointer_ = p;
    applyPointer(outer_, p);
}

int Form::WindowState() const
{
    if (!outer_)
        return state_;
    // A child window's state as last set or changed by the user: while the area lays out a
    // maximized child, Qt clears its maximized flag for a moment without a state change.
    if (sub())
        return state_;
    if (outer_->isVisible()) {
        if (outer_->isMinimized()) return 1;
        if (outer_->isMaximized()) return 2;
        return 0;
    }
    return state_;
}

void Form::setWindowState(int s)
{
    state_ = s;
    if (!outer_ || !outer_->isVisible())
        return;
    if (s == 1) {
        outer_->showMinimized();
    } else if (s == 2) {
        if (canMaximize())
            outer_->showMaximized();
    } else if (outer_->windowState() & kMinOrMax) {
        outer_->showNormal();
        applyNormalPlacement();
    }
}

void Form::setBackColor(Color c)
{
    back_ = c;
    client_->update();
}

bool Form::Visible() const { return outer_ && outer_->isVisible(); }

void Form::Show(int modal, Form* owner)
{
    if (!loaded_) {
        // Showing a window that is not loaded loads it first.
        runLoad();
        if (!loaded_)
            return;
    }
    if (!outer_)
        return;
    if (owner && kind_ == FormKind::TopLevel && outer_->parentWidget() != owner->window()) {
        const Qt::WindowFlags flags = outer_->windowFlags();
        outer_->setParent(owner->window(), flags | Qt::Dialog);
    }
    if (modal == 1)
        outer_->setWindowModality(Qt::ApplicationModal);
    if (!outer_->isVisible()) {
        const int state = stateToOpenIn();
        if (sub() && state == 0)
            applyNormalPlacement();
        // The window opens where its normal placement says, in the state it is to have; the
        // window manager keeps that placement for when the user restores the window.
        if (state == 2 && sub()) showChildMaximized();
        else if (state == 2) outer_->showMaximized();
        else if (state == 1) outer_->showMinimized();
        else outer_->show();
    }
    SetFocus();
    if (modal != 1)
        return;
    // A test drives the modal window itself once Show returns; the program waits here until the
    // user closes it.
    if (isTestMode())
        return;
    QEventLoop loop;
    QObject::connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    loop.exec();
}

int Form::stateToOpenIn() const
{
    int state = state_;
    if (QMdiSubWindow* s = sub()) {
        // A child shown while another is maximized is maximized too; a fixed border never is.
        if (state == 0 && s->mdiArea() && anotherMaximized(s->mdiArea(), s))
            state = 2;
        if (state == 2 && !canMaximize())
            state = 0;
    }
    return state;
}

void Form::showChildMaximized()
{
    // Qt shows a hidden child window in its normal state first, then hides it and shows it again
    // maximized (the window becoming active in between is not maximized once more): every
    // control would be shown, laid out by the window's Resize handler and shown again, at sizes
    // the user never sees. The inner area waits hidden until the frame stands maximized, then
    // shows once, at its final size.
    QPointer<Form> self(this);
    client_->hide();
    {
        const QPointer<QMdiSubWindow> outer = g_openingMaximized;
        g_openingMaximized = sub();
        outer_->showMaximized();
        g_openingMaximized = outer;
    }
    if (!self || !outer_)
        return;
    QRect inner = outer_->contentsRect();
    if (QLayout* l = outer_->layout())
        inner = inner.marginsRemoved(l->contentsMargins());
    client_->setGeometry(inner);
    // Qt hands the inner area its new size as it begins to show it, before any control is shown:
    // the Resize handler runs then (see eventFilter), so that what it hides, moves and shows
    // again costs no showing and no repainting of controls already on the screen.
    showingInner_ = true;
    client_->show();
    if (!self)
        return;
    showingInner_ = false;
    laidOutForShow_ = QSize();
    if (outer_)
        if (QLayout* l = outer_->layout())
            l->activate();   // the frame's layout takes the inner area back at once
}

void Form::Hide()
{
    if (outer_)
        outer_->hide();
}

void Form::SetFocus()
{
    if (!outer_)
        return;
    if (QMdiSubWindow* s = sub()) {
        if (!s->isVisible())
            s->show();
        s->raise();
        if (QMdiArea* a = s->mdiArea())
            a->setActiveSubWindow(s);
    } else {
        outer_->raise();
        if (outer_->isVisible() && QApplication::activeWindow() != outer_)
            g_activationAsked = outer_;
        outer_->activateWindow();
    }
    Forms::setActive(this);
}

void Form::runLoad()
{
    loaded_ = true;
    loading_ = true;
    try {
        Form_Load();
    } catch (...) {
        loading_ = false;
        // A window that could not load is not left half-built, loaded and hidden: it goes, and
        // the error reaches whoever referred to it. Its unload handler does not run, since it
        // never finished loading. The main window belongs to the program's start, which ends.
        if (loaded_ && kind_ != FormKind::Mdi) {
            markUnloaded();
            Forms::detail::discard(*this);
        }
        throw;
    }
    loading_ = false;
    if (loaded_ && kind_ == FormKind::MdiChild && outer_ && !outer_->isVisible())
        Show();
}

void Form::markUnloaded()
{
    loaded_ = false;
}

void Form::runResize()
{
    inResize_ = true;
    QPointer<Form> self(this);
    dispatch([this] { Form_Resize(); });
    if (self)
        inResize_ = false;
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == outer_ && e->type() == QEvent::Close && loaded_) {
        // The close box: unload through the runtime, which may be cancelled.
        e->ignore();
        QPointer<Form> self(this);
        dispatch([self] {
            if (self) Forms::Unload(*self);
        });
        return true;
    }
    // Resize runs when the window is first shown and whenever its size changes while shown.
    if (watched == client_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show) && loaded_) {
        syncStoredGeometry();
        if (showingInner_ && e->type() == QEvent::Resize) {
            // The inner area of a maximized child at its final size, about to be shown.
            laidOutForShow_ = client_->size();
            runResize();
            return false;
        }
        if (!client_->isVisible())
            return false;
        if (e->type() == QEvent::Show && laidOutForShow_.isValid() && laidOutForShow_ == client_->size()) {
            laidOutForShow_ = QSize();   // laid out at this size just before
            return false;
        }
        runResize();
        return false;
    }
    if (watched == outer_ && e->type() == QEvent::WindowStateChange && sub()) {
        const Qt::WindowStates s = outer_->windowState();
        state_ = (s & Qt::WindowMinimized) ? 1 : (s & Qt::WindowMaximized) ? 2 : 0;
    }
    if (watched == outer_ && e->type() == QEvent::Move)
        syncStoredGeometry();
    return false;
}

// ---------------------------------------------------------------------------------------------
// MdiForm

MdiForm::MdiForm() : Form(FormKind::Mdi)
{
    auto* mw = new QMainWindow;
    area_ = new ChildArea(mw);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setBackground(QColor(128, 128, 128));
    mw->setCentralWidget(area_);
    delete client_;
    client_ = area_;
    outer_ = mw;
    mw->installEventFilter(this);
    connectArea(area_);
    // The window keys of the child windows, wherever the keyboard focus is in the main window.
    const auto addKeys = [this, mw](QList<QKeySequence> keys, std::function<void()> command) {
        auto* key = new QAction(mw);
        key->setShortcuts(keys);
        key->setShortcutContext(Qt::WindowShortcut);
        connect(key, &QAction::triggered, this, [command] { dispatch(command); });
        mw->addAction(key);
    };
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_F4)}, [this] { closeActiveChild(); });
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
            [this] { activateNextChild(true); });
    // Shift with Tab reaches the program as the back-tab key.
    addKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
            [this] { activateNextChild(false); });
    Forms::registerMain(this);
}

MdiForm::~MdiForm()
{
    if (Forms::main() == this)
        Forms::registerMain(nullptr);
}

QMainWindow* MdiForm::mainWindow() const { return static_cast<QMainWindow*>(outer_.data()); }

namespace {
// Puts the icons in rows along the bottom of `inside`, from the left, and in front of the other
// windows when asked, so that none hides them; gives back the top of the highest row (the bottom
// of `inside` plus one when there is no icon).
int arrangeIcons(const std::vector<QMdiSubWindow*>& icons, const QRect& inside, bool inFront)
{
    int x = inside.left(), bottom = inside.bottom() + 1, top = bottom;
    for (QMdiSubWindow* s : icons) {
        if (x > inside.left() && x + s->width() > inside.right() + 1) {
            x = inside.left();
            bottom = top;
        }
        s->move(x, bottom - s->height());
        if (inFront)
            s->raise();
        top = std::min(top, bottom - s->height());
        x += s->width();
    }
    return top;
}
}  // namespace

void MdiForm::Arrange(int how)
{
    // The other windows, from the back to the front, in their normal state.
    std::vector<QMdiSubWindow*> windows;
    const Rearranging keepActive(area_);
    if (how != 3) {
        for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::StackingOrder))
            if (s->isVisible() && !s->isMinimized())
                windows.push_back(s);
        for (QMdiSubWindow* s : windows)
            if (s->isMaximized())
                s->showNormal();
        // The menu bar gives back the maximized window's buttons: the area takes its final size.
        if (QLayout* l = outer_->layout())
            l->activate();
        // Every window gets its place anew: from the top left corner of the area's view.
        area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->minimum());
        area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->minimum());
    }
    std::vector<QMdiSubWindow*> icons;          // minimized, in the order they were opened
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && s->isMinimized())
            icons.push_back(s);
    if (how == 3) {
        // The icons in rows along the bottom, from the left; the other windows stay where they are.
        // A maximized window covers the whole area, icons included.
        arrangeIcons(icons, area_->viewport()->rect(), !anotherMaximized(area_, nullptr));
        refreshScrollBars(area_);
        return;
    }

    // The windows are placed within the view the area will have: a window whose own code makes it
    // larger than its place brings in scroll bars, which take their room from the view, and the
    // places are worked out once more for that smaller view.
    QSize view = area_->viewport()->size();
    for (int pass = 0; pass < 3; ++pass) {
        const QRect inside(QPoint(0, 0), view);
        // A row of icons along the bottom stays uncovered.
        QRect room = inside;
        room.setBottom(arrangeIcons(icons, inside, true) - 1);
        placeWindows(how, windows, room);
        const QSize settled = viewOnceScrolled(area_, area_->viewport()->childrenRect());
        if (settled == view)
            break;
        view = settled;
    }
    refreshScrollBars(area_);
}

void MdiForm::placeWindows(int how, std::vector<QMdiSubWindow*> windows, const QRect& room)
{
    if (windows.empty())
        return;
    const int n = static_cast<int>(windows.size());

    if (how == 0) {
        // Cascade: each window at its own size, one title bar lower and to the right of the one
        // behind it, the active one in front; a window that would pass the bottom starts again at
        // the top.
        const int step = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
                         area_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front());
        int k = 0;
        for (QMdiSubWindow* s : windows) {
            Form* f = formOf(s);
            QSize size = f ? f->normalPixels().size() : s->size();
            if (k > 0 && k * step + room.height() / 3 > room.height())
                k = 0;
            const QPoint at(room.left() + k * step, room.top() + k * step);
            if (!f || f->canMaximize())
                size = size.boundedTo(QSize(room.right() + 1 - at.x(), room.bottom() + 1 - at.y()))
                           .expandedTo(s->minimumSizeHint());
            s->setGeometry(QRect(at, size));
            s->raise();
            ++k;
        }
        return;
    }

    // Tiles: the front window first, at the top (horizontal) or at the left (vertical).
    std::reverse(windows.begin(), windows.end());
    for (int i = 0; i < n; ++i) {
        QRect r;
        if (how == 1) {
            const int top = room.top() + room.height() * i / n, bottom = room.top() + room.height() * (i + 1) / n;
            r = QRect(room.left(), top, room.width(), bottom - top);
        } else {
            const int left = room.left() + room.width() * i / n, right = room.left() + room.width() * (i + 1) / n;
            r = QRect(left, room.top(), right - left, room.height());
        }
        Form* f = formOf(windows[i]);
        if (f && !f->canMaximize())
            windows[i]->setFixedSize(r.size());     // a fixed border changes size only by the program
        windows[i]->setGeometry(r);
    }
}

void MdiForm::closeActiveChild()
{
    QMdiSubWindow* s = area_->activeSubWindow();
    if (Form* f = s ? formOf(s) : nullptr)
        Forms::Unload(*f);
}

void MdiForm::activateNextChild(bool forward)
{
    // Through the child windows in the order they stand: the next one is the one just behind the
    // active one, which goes to the back; the previous one is the one at the back.
    std::vector<QMdiSubWindow*> stack;     // from the back to the front
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && formOf(s))
            stack.push_back(s);
    QMdiSubWindow* active = area_->activeSubWindow();
    if (stack.size() < 2 || !active)
        return;
    std::stable_partition(stack.begin(), stack.end(), [active](QMdiSubWindow* s) { return s != active; });
    QMdiSubWindow* next = forward ? stack[stack.size() - 2] : stack.front();
    formOf(next)->SetFocus();
    if (forward && active->isVisible())
        active->lower();
}

bool MdiForm::close()
{
    // Child windows first, the longest open first; any Cancel keeps everything as it is.
    std::vector<Form*> forms = Forms::loaded();
    for (Form* f : forms) {
        if (f == this || f->kind() != FormKind::MdiChild)
            continue;
        if (!Forms::Unload(*f))
            return false;
    }
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        return false;
    for (Form* f : Forms::loaded())
        if (f != this)
            Forms::Unload(*f);
    markUnloaded();
    if (outer_)
        outer_->hide();
    if (!isTestMode())
        QCoreApplication::quit();
    return true;
}

bool MdiForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == outer_ && e->type() == QEvent::Close) {
        e->ignore();
        dispatch([this] { close(); });
        return true;
    }
    if (watched != outer_)
        return false;
    // The placement the user gives the window in its normal state is its stored placement.
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
        syncStoredGeometry();
    if (e->type() == QEvent::WindowStateChange) {
        // Back from maximized or minimized: exactly at the stored placement, frame included.
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        if ((before & kMinOrMax) && !(outer_->windowState() & kMinOrMax))
            applyNormalPlacement();
    }
    if (e->type() == QEvent::Resize && isLoaded())
        dispatch([this] { Form_Resize(); });
    return false;
}

// ---------------------------------------------------------------------------------------------
// BusyScope

BusyScope::BusyScope(Form* form, int pointer, Input input) : form_(form), disabled_(input == IgnoresInput)
{
    if (!form_)
        return;
    pointerBefore_ = form_->MousePointer();
    enabledBefore_ = form_->Enabled();
    form_->setMousePointer(pointer);
    if (disabled_)
        form_->setEnabled(false);
}

BusyScope::~BusyScope()
{
    if (!form_)
        return;
    if (disabled_)
        form_->setEnabled(enabledBefore_);
    form_->setMousePointer(pointerBefore_);
}

// ---------------------------------------------------------------------------------------------
// Forms

Form* Forms::detail::find(std::type_index t)
{
    auto it = reg().byType.find(t);
    return it == reg().byType.end() ? nullptr : it->second;
}

void Forms::detail::add(std::type_index t, Form* f)
{
    reg().byType[t] = f;
    reg().order.push_back(f);
}

void Forms::forget(Form* f)
{
    auto& r = reg();
    for (auto it = r.byType.begin(); it != r.byType.end();)
        it = it->second == f ? r.byType.erase(it) : std::next(it);
    r.order.erase(std::remove(r.order.begin(), r.order.end(), f), r.order.end());
    if (r.active == f)
        r.active = nullptr;
}

bool Forms::Unload(Form& f)
{
    if (!f.isLoaded())
        return true;
    int cancel = 0;
    f.Form_Unload(cancel);
    if (cancel)
        return false;
    f.markUnloaded();
    detail::discard(f);
    return true;
}

void Forms::detail::discard(Form& f)
{
    forget(&f);
    if (QWidget* w = f.window()) {
        auto* s = qobject_cast<QMdiSubWindow*>(w);
        if (s && s->mdiArea())
            closeChild(s->mdiArea(), s);
        w->hide();
    }
    emit f.unloaded();
    f.deleteLater();
    // The child window that the main window brings forward now is the active one.
    if (!reg().active && reg().main)
        if (QMdiSubWindow* s = reg().main->mdiArea()->activeSubWindow())
            for (Form* other : reg().order)
                if (other->window() == s) {
                    setActive(other);
                    break;
                }
}

void Forms::destroyAllForTest()
{
    std::vector<Form*> forms = reg().order;
    for (Form* f : forms) {
        f->markUnloaded();
        delete f;
    }
    if (MdiForm* m = reg().main) {
        m->markUnloaded();
        delete m;
    }
    reg().active = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Form* Forms::active() { return reg().active; }

void Forms::setActive(Form* f)
{
    Registry& r = reg();
    if (r.active == f)
        return;
    Form* old = r.active;
    r.active = f;
    if (old && old->isLoaded()) {
        QPointer<Form> o(old);
        dispatch([o] { if (o) o->Form_Deactivate(); });
    }
    if (f && f->isLoaded() && r.active == f) {
        QPointer<Form> n(f);
        dispatch([n] { if (n) n->Form_Activate(); });
    }
}

std::vector<Form*> Forms::loaded() { return reg().order; }
MdiForm* Forms::main() { return reg().main; }
void Forms::registerMain(MdiForm* m) { reg().main = m; }

QMdiArea* Forms::mdiArea()
{
    if (reg().main)
        return reg().main->mdiArea();
    if (!reg().bareArea) {
        // Tests that exercise one child window get a plain area of a usual screen's size.
        auto* area = new ChildArea;
        area->resize(1024, 700);
        area->show();
        connectArea(area);
        reg().bareArea = area;
    }
    return reg().bareArea;
}

}  // namespace rt
