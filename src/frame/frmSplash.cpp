#include "frame/frmSplash.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

frmSplash::frmSplash() : rt::Form(rt::FormKind::TopLevel)
{
    window()->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::FramelessWindowHint);
    setBackColor(rt::vbBlack);
    imgSplash.setPicture(":/splash.svg");
    for (rt::Label* l : {&lblPlatform, &lblVersion}) {
        l->setBackStyle(0);
        l->setForeColor(0x0000FF00);
        l->setAlignment(1);
        l->setAutoSize(true);
    }
    lblPlatform.setFont({"Arial", 15.75, true});
    lblPlatform.setTop(1440);
    lblVersion.setFont({"Arial", 12, true});
    lblVersion.setTop(1920);
}

void frmSplash::Form_Load()
{
    lblPlatform.setCaption("Windows 95/NT");
    lblVersion.setCaption("Versión " + QString::number(rt::App::Major()) + "." + QString::number(rt::App::Minor()) +
                          QString::number(rt::App::Revision()));
    Form_Resize();
}

void frmSplash::Form_Resize()
{
    imgSplash.Move(0, 0);
    const double w = imgSplash.Width() + 100;
    const double h = imgSplash.Height() + 100;
    // Centred on the screen.
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    if (!inResize())
        Move((rt::toTwips(screen.width()) - w) / 2, (rt::toTwips(screen.height()) - h) / 2, w, h);
    lblPlatform.setLeft(ScaleWidth() - lblPlatform.Width());
    lblVersion.setLeft(ScaleWidth() - lblVersion.Width());
}

void frmSplash::repaintNow()
{
    // On a desktop with a window manager the window can be painted only once the manager has
    // put it on the screen, which takes a few of its round trips; a paint asked for before
    // that is dropped, and the splash would be unloaded before its first paint came. So wait
    // for that moment (at most half a second, in case the desktop never shows the window),
    // then paint at once.
    QWidget* w = window();
    QWindow* handle = w->windowHandle();
    const QDeadlineTimer deadline(500);
    if (handle && !handle->isExposed()) {
        QTimer wake;  // ends the wait at the deadline even when no event comes
        wake.setSingleShot(true);
        wake.start(500);
        while (!handle->isExposed() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    w->repaint();
    QApplication::processEvents();
}
