#include "frame/frmAbout.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <algorithm>
#include <exception>

#include "runtime/Registry.h"

namespace {
// Where the system-information viewer is registered: its full path, or else the folder of the
// shared tools that holds its file.
const QString kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSysInfoValue = QStringLiteral("PATH");
const QString kSysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kSysInfoLocationValue = QStringLiteral("MSINFO");
const QString kSysInfoFile = QStringLiteral("MSINFO32.EXE");

const QString kNotAvailable = QStringLiteral("La información del Sistema no está disponible en este momento");
}  // namespace

frmAbout::frmAbout() : rt::Form(rt::FormKind::TopLevel)
{
    // A fixed-size dialog: no minimize or maximize button.
    window()->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setCaption("About");
    Move(0, 0, 6570, 5430);

    ImgGuide.Move(240, 120, 330, 480);
    ImgGuide.setStretch(true);
    ImgGuide.setPicture(":/cover_small.svg");

    for (rt::Label* l : {&lblTitle, &lblVersion, &lblDescription, &lblLeader, &lblProgram, &lblThanks,
                         &lblLegal, &lblDisclaimer})
        l->setBackStyle(0);

    lblTitle.setFont(rt::kBoldFont);
    lblTitle.setAutoSize(true);
    lblTitle.Move(960, 240);
    lblTitle.setCaption("Application Title");
    lblVersion.setAutoSize(true);
    lblVersion.Move(960, 480);
    lblVersion.setCaption("Version");

    lblDescription.setWordWrap(true);
    lblDescription.Move(960, 840, 4965, 525);
    lblDescription.setCaption("Este programa es la versión informática de la guía impresa de respuesta "
                              "inicial a emergencias con materiales peligrosos.");

    // The credits name roles; each line is as tall as its wrapped text.
    for (rt::Label* l : {&lblLeader, &lblProgram, &lblThanks}) {
        l->setWordWrap(true);
        l->setAutoSize(true);
        l->Move(960, 1440, 5490, 195);
    }
    lblLeader.setCaption("Dirección del proyecto y diseño funcional: coordinación técnica del proyecto.");
    lblProgram.setCaption("Programación y diseño gráfico: equipo de desarrollo.");
    lblThanks.setCaption("Agradecemos su colaboración al personal de respuesta a emergencias que revisó "
                         "los contenidos.");

    lblLegal.setWordWrap(true);
    lblLegal.Move(960, 2145, 5490, 1455);
    lblLegal.setCaption("Aviso legal: los derechos de este programa y de sus contenidos pertenecen a sus "
                        "autores. Se prohíbe copiarlo, modificarlo, venderlo o distribuirlo, en todo o en "
                        "parte, sin su permiso por escrito. Quien lo haga responderá de ello ante la ley.");

    // The etched separator: a grey line with a white one just under it.
    Line1[0].setBorderColor(0x00FFFFFF);
    Line1[0].setBorderWidth(2);
    Line1[0].setEnds(240, 3735, 6240, 3735);
    Line1.Load(1);
    Line1[1].setBorderColor(0x00808080);
    Line1[1].setEnds(240, 3720, 6255, 3720);
    Line1[1].setVisible(true);

    lblDisclaimer.setWordWrap(true);
    lblDisclaimer.setAutoSize(true);
    lblDisclaimer.Move(240, 3975, 4560, 195);
    lblDisclaimer.setCaption(
        "Hasta donde sabemos, este programa no presenta problemas y se basa estrictamente en la "
        "información de la edición impresa de la guía MOLTA2000. Dada la naturaleza de los programas y "
        "de los equipos de computación, no pretende sustituir a la guía impresa. Durante una emergencia, "
        "la información que ofrece (las guías, la tabla de distancias de aislamiento inicial y de acción "
        "protectora y la lista de materiales) debe verificarse en la MOLTA2000.");

    cmdSysInfo.Move(4920, 3975, 1365, 345);
    cmdSysInfo.setFontBold(true);
    cmdSysInfo.setCaption("&System Info...");
    cmdOK.Move(4920, 4440, 1380, 345);
    cmdOK.setFontBold(true);
    cmdOK.setCaption("OK");
    // Enter and Escape both press it (see eventFilter).
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);

    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
}

QString frmAbout::versionText(int major, int minor, int revision)
{
    return "Versión " + QString::number(major) + "." + QString::number(minor) + QString::number(revision);
}

void frmAbout::Form_Load()
{
    setCaption("Acerca de la VELMORA TORVA");
    lblVersion.setCaption(versionText(rt::App::Major(), rt::App::Minor(), rt::App::Revision()));
    lblTitle.setCaption(rt::App::Title());
    cmdOK.setCaption("&Aceptar");
    cmdSysInfo.setCaption("&Información");

    // The window fits what it shows: lay it out for its width, then make it as tall as the
    // disclaimer (or the buttons beside it) needs, and centre it on the screen. Until it is
    // shown it has no frame, so the height is fitted again once the frame is there.
    Form_Resize();
    const double height = outerHeightWanted();
    Move((rt::Screen::Width() - Width()) / 2, (rt::Screen::Height() - height) / 2, Width(), height);
    window()->setFixedSize(window()->size());

    // Enter presses the default button unless another button has the focus.
    cmdOK.widget()->setFocus(Qt::OtherFocusReason);
}

void frmAbout::Form_Resize()
{
    // The credit lines stack with no gap, each as wide as the window allows.
    for (rt::Label* l : {&lblLeader, &lblProgram, &lblThanks})
        l->setWidth(ScaleWidth() - l->Left() - 120);
    lblProgram.setTop(lblLeader.Top() + lblLeader.Height());
    lblThanks.setTop(lblProgram.Top() + lblProgram.Height());

    lblLegal.setTop(lblThanks.Top() + lblThanks.Height() + 120);

    const double grey = lblLegal.Top() + lblLegal.Height() + 120;
    Line1[1].setY1(grey);
    Line1[1].setY2(grey);
    const double white = grey + 15;
    Line1[0].setY1(white);
    Line1[0].setY2(white);

    cmdSysInfo.setTop(white + 240);
    cmdOK.setTop(cmdSysInfo.Top() + cmdSysInfo.Height() + 120);

    // The disclaimer fills the space left of the buttons, level with the first one.
    lblDisclaimer.setTop(white + 240);
    lblDisclaimer.setWidth(cmdSysInfo.Left() - lblDisclaimer.Left() - 120);
}

double frmAbout::outerHeightWanted() const
{
    // From the top of the window's frame to 360 below the disclaimer (or the buttons beside it).
    return std::max(lblDisclaimer.Top() + lblDisclaimer.Height(), cmdOK.Top() + cmdOK.Height()) + 360;
}

void frmAbout::fitOuterHeight()
{
    QWidget* w = window();
    if (!w || !w->isVisible() || w->isMinimized())
        return;
    const double wanted = outerHeightWanted();
    const QRect frame = w->frameGeometry();
    if (rt::toPixels(wanted) == frame.height())
        return;
    // The frame's height counts: the inner area gets what is left. The width and the centre
    // stay where they are.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const double oldHeight = rt::toTwips(frame.height());
    Move(rt::toTwips(frame.x()), rt::toTwips(frame.y()) + (oldHeight - wanted) / 2, rt::toTwips(frame.width()),
         wanted);
    w->setFixedSize(w->size());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* e)
{
    // Shown, or framed and activated by the desktop a moment later: the outer height is known
    // only now.
    if (watched == window() && isLoaded() &&
        (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::WindowActivate))
        rt::dispatch([this] { fitOuterHeight(); });
    if (watched == window() && e->type() == QEvent::KeyPress && isLoaded()) {
        // Key presses that the focused control leaves unhandled arrive here.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            cmdOK.press();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* sysInfo = cmdSysInfo.widget();
            (sysInfo && sysInfo->hasFocus() ? cmdSysInfo : cmdOK).press();
            return true;
        }
    }
    return rt::Form::eventFilter(watched, e);
}

void frmAbout::cmdOK_Click()
{
    rt::Forms::Unload(*this);
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    using namespace rt::registry;
    try {
        QString SysInfoPath;
        // The viewer's own registration names its full path.
        if (GetKeyValue(HKEY_LOCAL_MACHINE, kSysInfoKey, kSysInfoValue, SysInfoPath)) {
            if (rt::startProgram(SysInfoPath))
                return;
        } else if (GetKeyValue(HKEY_LOCAL_MACHINE, kSysInfoLocationKey, kSysInfoLocationValue, SysInfoPath)) {
            // Otherwise the folder of the shared tools, when the viewer's file is really there.
            if (!SysInfoPath.isEmpty()) {
                const QString file = QDir(SysInfoPath).filePath(kSysInfoFile);
                if (QFileInfo(file).isFile() && rt::startProgram(file))
                    return;
            }
        }
    } catch (const std::exception&) {
        // Whatever went wrong, the user hears the same thing.
    }
    rt::MsgBox(kNotAvailable, 0, rt::App::Title());
}

bool frmAbout::GetKeyValue(std::int32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    using namespace rt::registry;
    HKEY hKey = 0;
    // Reading a value needs read access only.
    if (RegOpenKeyExA(KeyRoot, KeyName, 0, KEY_READ, hKey) != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    QByteArray buffer(1024, '\0');
    std::uint32_t size = 1024;
    std::uint32_t type = 0;
    const long rc = RegQueryValueExA(hKey, SubKeyRef, type, buffer, size);
    RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    const QByteArray data = buffer.left(static_cast<int>(size));
    switch (type) {
    case REG_SZ: {
        QByteArray text = data;
        if (text.endsWith('\0'))
            text.chop(1);
        KeyVal = QString::fromLocal8Bit(text);
        break;
    }
    case REG_DWORD: {
        // The number's bytes, least significant first; all four count, zeros included.
        std::uint32_t number = 0;
        for (int i = 0; i < std::min<int>(4, data.size()); ++i)
            number |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
        KeyVal = "&h" + QString::number(number, 16).toUpper();
        break;
    }
    default:
        // Other kinds of value leave KeyVal as it was.
        break;
    }
    return true;
}
