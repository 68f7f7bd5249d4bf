// A control and its widget may go in either order: a window's controls are destroyed before the
// window's widgets, and Qt moves the focus while those widgets go. Once a control is gone, nothing
// its widget still receives may run the control's handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "runtime/Form.h"

namespace {

int g_calls = 0;

class FocusChild : public rt::Form {
public:
    FocusChild() : rt::Form(rt::FormKind::MdiChild)
    {
        txt.LostFocus = [] { ++g_calls; };
        txt.GotFocus = [] { ++g_calls; };
        txt.Change = [] { ++g_calls; };
        txt.KeyPress = [](int&) { ++g_calls; };
    }
    rt::TextBox txt{*this};
    rt::TextBox other{*this};
};

class OtherWindow : public rt::Form {
public:
    OtherWindow() : rt::Form(rt::FormKind::MdiChild) {}
    rt::TextBox box{*this};
};

class ControlLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::reset();
        g_calls = 0;
    }
    void TearDown() override { rt::Forms::destroyAllForTest(); }
};

TEST_F(ControlLifetimeTest, AWindowDestroyedWithAFocusedTextBoxRunsNoHandlerOfIt)
{
    rt::Forms::get<OtherWindow>();
    auto& f = rt::Forms::get<FocusChild>();
    f.txt.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.txt.widget()->hasFocus());
    g_calls = 0;
    // Destroyed without being unloaded or hidden first: its sub-window goes last and the focus
    // moves to the other window while it does.
    delete &f;
    QApplication::processEvents();
    EXPECT_EQ(g_calls, 0);
}

TEST_F(ControlLifetimeTest, AWidgetThatOutlivesItsControlCallsNothing)
{
    auto& host = rt::Forms::get<OtherWindow>();
    int calls = 0;
    auto box = std::make_unique<rt::TextBox>(host);
    box->LostFocus = [&] { ++calls; };
    box->GotFocus = [&] { ++calls; };
    box->Change = [&] { ++calls; };
    box->KeyPress = [&](int&) { ++calls; };
    box->KeyDown = [&](int&, int) { ++calls; };
    box->Click = [&] { ++calls; };
    box->MouseDown = [&](int, int, double, double) { ++calls; };
    auto bar = std::make_unique<rt::VScrollBar>(host);
    bar->setMax(10);
    bar->Change = [&] { ++calls; };
    auto label = std::make_unique<rt::Label>(host);
    label->setCaption("texto");
    label->Click = [&] { ++calls; };

    QPointer<QLineEdit> edit = box->edit();
    QPointer<QWidget> labelWidget = label->widget();
    QPointer<QScrollBar> scroll = bar->bar();
    box.reset();
    bar.reset();
    label.reset();
    ASSERT_TRUE(edit && labelWidget && scroll);   // the window still holds the widgets

    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    QApplication::sendEvent(edit, &out);
    QTest::keyClick(edit, Qt::Key_A);
    edit->setText("otro");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(labelWidget, Qt::LeftButton);
    labelWidget->repaint();                        // paints nothing rather than a gone caption
    scroll->setValue(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
