#pragma once
// Windows of the window runtime. Every window but the main one has one shared instance, loaded on
// first reference (rt::Forms::get<frmX>()); a child window of the main window shows itself when it
// is loaded. Events in the runtime's order: load, resize (when first shown and on every size
// change), activate, deactivate, unload (whose Cancel keeps the window).
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "runtime/Controls.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace rt {

enum class FormKind {
    MdiChild,   // a child window inside the main window
    TopLevel,   // a window of its own (tool window, dialog, splash)
    Mdi,        // the main window
};

class Form : public QObject, public Container {
    Q_OBJECT
public:
    explicit Form(FormKind kind);
    ~Form() override;

    QWidget* clientWidget() const override { return client_; }
    QWidget* window() const;            // the outer window
    FormKind kind() const { return kind_; }
    bool isLoaded() const { return loaded_; }

    // Events.
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    QString Caption() const;
    void setCaption(const QString& c);
    // Outer placement in twips. A window that is minimized or maximized can't be moved or sized
    // (error 384).
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v) { Move(v, Top(), Width(), Height()); }
    void setTop(double v) { Move(Left(), v, Width(), Height()); }
    void setWidth(double v) { Move(Left(), Top(), v, Height()); }
    void setHeight(double v) { Move(Left(), Top(), Width(), v); }
    void Move(double left, double top, double width, double height);
    // The placement of the window in its normal state (also while maximized or minimized): what the
    // window's code set, or where the user last moved and sized it while it was in that state.
    double normalLeft() const { return left_; }
    double normalTop() const { return top_; }
    double normalWidth() const { return width_; }
    double normalHeight() const { return height_; }
    QRect normalPixels() const;  // that placement in pixels, at least 1 x 1
    // Inner (client) size in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    bool Enabled() const;
    void setEnabled(bool v);
    int MousePointer() const { return pointer_; }
    void setMousePointer(int p);
    int WindowState() const;            // 0 normal, 1 minimized, 2 maximized
    void setWindowState(int s);
    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    bool Visible() const;
    // 2 sizable (the default); 1 fixed single: the user can neither size nor maximize nor minimize
    // the window, whose size changes only through its code.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    // Gives the window the outer size that holds an inner (client) area of this size in twips.
    void setClientSize(double scaleWidth, double scaleHeight);
    // Whether the window may take the maximized state (a fixed border may not).
    bool canMaximize() const { return borderStyle_ != 1; }
    // A sizable child window whose normal size is only the program's choice, not a design it needs
    // whole: brought back to its normal state it is no larger than the main window's area, so that
    // its title bar and its buttons stay in view on a small screen. Other windows keep their size
    // and the area scrolls to them.
    void setNormalSizeFitsArea(bool fits) { fitsArea_ = fits; }

    // Shows the window; modal 1 with an owner: returns when the window is closed.
    void Show(int modal = 0, Form* owner = nullptr);
    void Hide();
    // Brings the window forward and makes it the program's active window.
    void SetFocus();

    // Runtime internals.
    void runLoad();
    void markUnloaded();
    bool inResize() const { return inResize_; }
    // A window coming back to its normal state takes its stored normal placement, kept inside the
    // main window's area for a child window; while Qt works out the state change the passing
    // geometries are not taken as the user's placement.
    void holdPlacement(bool hold) { placementHeld_ = hold; }
    void applyNormalPlacement();

signals:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    QWidget* client_ = nullptr;
    QPointer<QWidget> outer_;
    QMdiSubWindow* sub() const;
    void syncStoredGeometry();

private:
    void showChildMaximized();
    int stateToOpenIn() const;
    QSize innerSizeWhileLoading() const;
    void runResize();
    QRect currentPixels() const;
    bool showsStoredPlacement() const;
    FormKind kind_;
    bool loaded_ = false;
    bool loading_ = false;              // its Load handler runs
    bool inResize_ = false;
    // While a maximized child's inner area is being shown: its size is final, its controls not
    // shown yet (see showChildMaximized).
    bool showingInner_ = false;
    QSize laidOutForShow_;   // the size the Resize handler ran at just before the showing
    bool placementHeld_ = false;
    int pointer_ = 0;
    int state_ = 0;
    int borderStyle_ = 2;
    bool fitsArea_ = false;
    Color back_ = vbButtonFace;
    QString caption_;                   // as set: the shown title may carry a maximized child's
    double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
};

// The main window: menus and toolbar on top, the child windows in its client area.
class MdiForm : public Form {
    Q_OBJECT
public:
    MdiForm();
    ~MdiForm() override;
    QMainWindow* mainWindow() const;
    QMdiArea* mdiArea() const { return area_; }
    // Child window arrangements: 0 cascade, 1 tile horizontally (one above the other, each across
    // the whole width), 2 tile vertically (side by side, each the whole height), 3 arrange the
    // icons of the minimized ones in a row along the bottom. The icons are arranged by every one
    // of them, and the other windows leave their row free.
    void Arrange(int how);
    // The window keys: Ctrl+F4 closes the active child window through its unload handler;
    // Ctrl+F6 or Ctrl+Tab goes to the next child window, with Shift to the previous one.
    void closeActiveChild();
    void activateNextChild(bool forward);
    // Closes the main window: its child windows first, the longest open first (so the page that
    // stays open for the whole run answers before any other window closes); a Cancel anywhere
    // stops the whole close and leaves every window as it was.
    bool close();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Cascades (0) or tiles (1, 2) the windows, given from the back to the front, within `room`.
    void placeWindows(int how, std::vector<QMdiSubWindow*> windows, const QRect& room);
    QMdiArea* area_;
};

// A window busy with a command. For the length of a block the window shows a busy pointer and,
// when asked, ignores the user's input; however the block ends (at its end, by a return, by an
// error) the window gets back the pointer and the enabled state it had when the block began, so
// that a busy block inside another one on the same window leaves the outer one's state. No window
// (nullptr), or a window gone meanwhile, is left alone.
//     rt::BusyScope busy(*this, rt::vbHourglass);
//     rt::BusyScope busy(rt::Forms::active(), rt::vbArrowHourglass, rt::BusyScope::IgnoresInput);
class BusyScope {
public:
    enum Input { KeepsInput, IgnoresInput };
    BusyScope(Form* form, int pointer, Input input = KeepsInput);
    BusyScope(Form& form, int pointer, Input input = KeepsInput) : BusyScope(&form, pointer, input) {}
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<Form> form_;
    int pointerBefore_ = 0;
    bool enabledBefore_ = true;
    bool disabled_ = false;
};

namespace Forms {
namespace detail {
Form* find(std::type_index t);
void add(std::type_index t, Form* f);
// Takes a window that is no longer loaded off the screen and out of the shared instances; it is
// deleted once the events under way are done.
void discard(Form& f);
}  // namespace detail

// The shared instance of a window, loaded (and for a child window shown) on first reference. A
// window whose load handler fails is discarded, with the error passed on: the next reference loads
// it anew.
template <class F>
F& get()
{
    if (Form* f = detail::find(typeid(F)))
        return static_cast<F&>(*f);
    F* f = new F();
    detail::add(typeid(F), f);
    f->runLoad();
    return *f;
}
template <class F>
F* find() { return static_cast<F*>(detail::find(typeid(F))); }
template <class F>
bool isLoaded() { return detail::find(typeid(F)) != nullptr; }

// Runs the window's unload handler; false when it cancelled. The window is gone afterwards.
bool Unload(Form& f);
template <class F>
bool Unload()
{
    if (F* f = find<F>())
        return Unload(*f);
    return true;
}

Form* active();                         // the program's active window (nullptr: none)
void setActive(Form* f);                // runs deactivate on the old one, activate on the new
std::vector<Form*> loaded();            // in load order
MdiForm* main();                        // the main window, when one exists
QMdiArea* mdiArea();                    // where child windows live (a bare one in tests without main)
void registerMain(MdiForm* m);
void forget(Form* f);
// Tests: every window, the main one included, gone at once without its unload handler.
void destroyAllForTest();
}  // namespace Forms

}  // namespace rt
