#include "runtime/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace rt {

namespace {
// The client area paints the window's back colour.
class ClientWidget : public QWidget {
public:
    explicit ClientWidget(Form* f) : form_(f) {}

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

// Window activation by the user (clicking another window) reaches the runtime here.
class ActivationWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::WindowActivate)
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
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* s) {
        if (!s)
            return;
        for (Form* f : reg().order)
            if (f->window() == s && f->isLoaded()) {
                Forms::setActive(f);
                return;
            }
    });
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
        QMdiSubWindow* s = new QMdiSubWindow;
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
    if (!outer_ || !outer_->isVisible() || outer_->isMaximized() || outer_->isMinimized())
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
    int dw = 0, dh = 0;
    if (outer_->isWindow() && outer_->isVisible()) {
        dw = outer_->frameGeometry().width() - outer_->width();
        dh = outer_->frameGeometry().height() - outer_->height();
    }
    const int w = std::max(1, toPixels(width) - dw), h = std::max(1, toPixels(height) - dh);
    // A shown window's frame goes to Left/Top: its client area sits inside the frame.
    int dx = 0, dy = 0;
    if (outer_->isWindow() && outer_->isVisible()) {
        dx = outer_->geometry().x() - outer_->frameGeometry().x();
        dy = outer_->geometry().y() - outer_->frameGeometry().y();
    }
    outer_->setGeometry(toPixels(left) + dx, toPixels(top) + dy, w, h);
}

double Form::ScaleWidth() const
{
    if (!outer_)
        return 0;
    if (outer_ == client_ || client_->isVisible())
        return toTwips(client_->width());
    const QMargins m = outer_->contentsMargins();
    return std::max(0.0, width_ - toTwips(m.left() + m.right()));
}

double Form::ScaleHeight() const
{
    if (!outer_)
        return 0;
    if (outer_ == client_ || client_->isVisible())
        return toTwips(client_->height());
    const QMargins m = outer_->contentsMargins();
    return std::max(0.0, height_ - toTwips(m.top() + m.bottom()));
}

bool Form::Enabled() const { return outer_ && outer_->isEnabled(); }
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
        outer_->showMaximized();
    } else {
        outer_->showNormal();
        outer_->setGeometry(toPixels(left_), toPixels(top_), std::max(1, toPixels(width_)), std::max(1, toPixels(height_)));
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
        if (state_ == 2) {
            // Without a window manager a top-level window is maximized by hand.
            if (outer_->isWindow())
                if (QScreen* screen = outer_->screen())
                    outer_->setGeometry(screen->availableGeometry());
            outer_->showMaximized();
        }
        else if (state_ == 1) outer_->showMinimized();
        else outer_->show();
    }
    SetFocus();
    if (modal != 1)
        return;
    if (isTestMode()) {
        std::function<void(QWidget*)> action;
        if (testing::takeModalAction(action)) {
            QPointer<Form> self(this);
            dispatch([&] { action(outer_); });
        }
        return;
    }
    QEventLoop loop;
    QObject::connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    loop.exec();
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
        outer_->activateWindow();
    }
    Forms::setActive(this);
}

void Form::runLoad()
{
    loaded_ = true;
    Form_Load();
    if (loaded_ && kind_ == FormKind::MdiChild && outer_ && !outer_->isVisible())
        Show();
}

void Form::markUnloaded()
{
    loaded_ = false;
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
        if (!client_->isVisible())
            return false;
        inResize_ = true;
        QPointer<Form> self(this);
        dispatch([this] { Form_Resize(); });
        if (self)
            inResize_ = false;
        return false;
    }
    if (watched == outer_ && e->type() == QEvent::WindowStateChange && sub()) {
        const Qt::WindowStates s = outer_->windowState();
        state_ = (s & Qt::WindowMinimized) ? 1 : (s & Qt::WindowMaximized) ? 2 : 0;
    }
    if (watched == outer_ && (e->type() == QEvent::Move || e->type() == QEvent::WindowStateChange))
        syncStoredGeometry();
    return false;
}

// ---------------------------------------------------------------------------------------------
// MdiForm

MdiForm::MdiForm() : Form(FormKind::Mdi)
{
    auto* mw = new QMainWindow;
    area_ = new QMdiArea(mw);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setBackground(QColor(128, 128, 128));
    mw->setCentralWidget(area_);
    delete client_;
    client_ = area_;
    outer_ = mw;
    mw->installEventFilter(this);
    connectArea(area_);
    Forms::registerMain(this);
}

MdiForm::~MdiForm()
{
    if (Forms::main() == this)
        Forms::registerMain(nullptr);
}

QMainWindow* MdiForm::mainWindow() const { return static_cast<QMainWindow*>(outer_.data()); }

void MdiForm::Arrange(int how)
{
    switch (how) {
    case 0: area_->cascadeSubWindows(); break;
    case 1:
    case 2: area_->tileSubWindows(); break;
    case 3: {
        // Minimized windows in a row along the bottom.
        int x = 0;
        for (QMdiSubWindow* s : area_->subWindowList())
            if (s->isMinimized()) {
                s->move(x, area_->viewport()->height() - s->height());
                x += s->width();
            }
        break;
    }
    default: break;
    }
}

bool MdiForm::close()
{
    // Child windows first, newest first; any Cancel keeps everything as it is.
    std::vector<Form*> forms = Forms::loaded();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        Form* f = *it;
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
    if (watched == outer_ && e->type() == QEvent::Resize && isLoaded()) {
        dispatch([this] { Form_Resize(); });
        return false;
    }
    return false;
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
    forget(&f);
    if (QWidget* w = f.window()) {
        if (auto* s = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* a = s->mdiArea())
                a->removeSubWindow(s);
        }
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
    return true;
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
        auto* area = new QMdiArea;
        area->resize(1024, 700);
        area->show();
        connectArea(area);
        reg().bareArea = area;
    }
    return reg().bareArea;
}

}  // namespace rt
