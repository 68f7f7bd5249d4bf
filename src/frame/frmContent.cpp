#include "frame/frmContent.h"

#include <algorithm>
#include <cmath>

#include "frame/General.h"
#include "frame/frmText1.h"

namespace {

// What an entry opens.
enum class Opens {
    Nothing,          // a heading
    Document,         // a chapter in the document viewer
    RailCars,
    RoadTrailers,
    Placards,
    NumberIndex,
    NameIndex,
    WaterList,
    GuideChooser,
    DistancesTable,
};

constexpr rt::Color kGrey = 0xD8D8D8;
constexpr rt::Color kYellow = 0x00FFFF;
constexpr rt::Color kCyan = 0xFFFF00;
constexpr rt::Color kGreen = 0x00FF00;
constexpr rt::Color kOrange = 0x0080FF;
constexpr rt::Color kDefaultBack = -1;   // the label's own background

struct Entry {
    const char* caption;
    Opens opens;
    const char* file;    // for documents
    bool bold;
    rt::Color back;
};

const Entry kEntries[frmContent::kEntryCount] = {
    {"RECURSOS", Opens::Nothing, nullptr, true, kDefaultBack},
    {"Guía del usuario de la MOLTA2000", Opens::Document, "User.rtf", false, kDefaultBack},
    {"Números de teléfono de respuesta de emergencia", Opens::Document, "Emergency.rtf", false, kDefaultBack},
    {"Ropa de protección personal", Opens::Document, "Clothing.rtf", false, kDefaultBack},
    {"Uso criminal/terrorista de químicos/agentes biológicos", Opens::Document, "Criminal.rtf", false, kDefaultBack},
    {"Glosario", Opens::Document, "Glossary.rtf", false, kDefaultBack},
    {"Información acerca de la tabla de distancias de aislamiento inicial y acción protectora", Opens::Document,
     "background.rtf", false, kDefaultBack},
    {"Datos de publicación", Opens::Document, "Publication.rtf", false, kDefaultBack},
    {"IDENTIFICACION", Opens::Nothing, nullptr, true, kDefaultBack},
    {"Como usar esta guía durante un incidente que involucra materiales peligrosos", Opens::Document,
     "Guidebook.rtf", false, kDefaultBack},
    {"Sistema de clasificación de riesgo", Opens::Document, "Hazard.rtf", false, kDefaultBack},
    {"Documentos de embarque", Opens::Document, "Shipping.rtf", false, kDefaultBack},
    {"Tabla de identificación de carros tanque", Opens::RailCars, nullptr, false, kDefaultBack},
    {"Tabla de identificación de remolques", Opens::RoadTrailers, nullptr, false, kDefaultBack},
    {"Códigos de identificación de peligro colocados en algunos contenedores intermodales.", Opens::Document,
     "Intermodal.rtf", false, kDefaultBack},
    {"Tabla de carteles y guías de respuesta inicial para usarse en el lugar", Opens::Placards, nullptr, true, kGrey},
    {"- Introducción", Opens::Document, "Intro_placard.rtf", false, kGrey},
    {"Número de Identificación", Opens::NumberIndex, nullptr, true, kYellow},
    {"Nombre del Material", Opens::NameIndex, nullptr, true, kCyan},
    {"Lista de materiales peligrosos reactivos al agua que producen gases toxicos", Opens::WaterList, nullptr, true,
     kGreen},
    {"ACCIONES", Opens::Nothing, nullptr, true, kDefaultBack},
    {"Precauciones de seguridad", Opens::Document, "safety.rtf", false, kDefaultBack},
    {"Acciones de protección", Opens::Document, "protective.rtf", false, kDefaultBack},
    {"Factores de decisión de acción protectora a considerar", Opens::Document, "factors.rtf", false, kDefaultBack},
    {"A quien llamar por ayuda", Opens::Document, "assistance.rtf", false, kDefaultBack},
    {"Control de incendios y derrames", Opens::Document, "Control.rtf", false, kDefaultBack},
    {"Número de guía", Opens::GuideChooser, nullptr, true, kOrange},
    {"Tabla de distancias de aislamiento inicial y acción protectora", Opens::DistancesTable, nullptr, true, kGreen},
    {"- Introducción", Opens::Document, "intro_TIIPAD.rtf", false, kGreen},
    {"- Como usar la tabla", Opens::Document, "Use_TIIPAD.rtf", false, kGreen},
};

const char* const kGuidebookTitle = "MOLTA2000 - Guía para la primera respuesta a incidentes con materiales peligrosos";

// A viewer caption longer than this is cut and ends in "...".
constexpr int kCaptionMax = 45;
constexpr int kCaptionKept = 42;

}  // namespace

namespace General {

void Open_contents()
{
    // Every opening rebuilds the window; being a child window it shows itself when loaded.
    rt::Forms::Unload<frmContent>();
    rt::Forms::get<frmContent>();
}

}  // namespace General

frmContent::frmContent() : rt::Form(rt::FormKind::MdiChild)
{
    setCaption("Table of Contents");
    // In its normal state: the top-left corner of the main window, wide enough for the titles to
    // stand clear of the scroll bar and for most entries to take one line.
    Move(0, 0, 9000, 7500);
    setNormalSizeFitsArea(true);
    setWindowState(2);

    frmData.setBorderStyle(0);
    frmData.setVisible(false);

    lblTitle[0].setAlignment(2);
    lblTitle[0].setBackStyle(0);
    lblTitle[0].setWordWrap(true);
    lblTitle[0].setAutoSize(true);
    lblTitle.Load(1).setVisible(true);
    lblTitle[0].setFont({"Times New Roman", 15.75, true});
    lblTitle[1].setFont({"Times New Roman", 18, true});

    // Entry 0 is the model of the others: every entry is as tall as its text wrapped to the width.
    lblTextLabel[0].setFont({"MS Sans Serif", 9.75});
    lblTextLabel[0].setWordWrap(true);
    lblTextLabel[0].setAutoSize(true);
    for (int i = 1; i < kEntryCount; ++i)
        lblTextLabel.Load(i).setVisible(true);
    for (int i = 0; i < kEntryCount; ++i) {
        const Entry& e = kEntries[i];
        rt::Label& entry = lblTextLabel[i];
        entry.setTabIndex(i);
        if (isHeading(i)) {
            entry.setFont({"MS Sans Serif", 9.75, true, false, true});
            entry.setBackStyle(0);
            continue;
        }
        entry.setFontBold(e.bold);
        if (e.back != kDefaultBack)
            entry.setBackColor(e.back);
        entry.setMousePointer(rt::vbCustom);
    }
    lblTextLabel.Click = [this](int i) { lblTextLabel_Click(i); };
    lblTextLabel.MouseDown = [this](int i, int b, int s, double x, double y) { lblTextLabel_MouseDown(i, b, s, x, y); };
    lblTextLabel.MouseUp = [this](int i, int b, int s, double x, double y) { lblTextLabel_MouseUp(i, b, s, x, y); };

    vsData.setMin(0);
    vsData.setMax(0);
    vsData.setSmallChange(1);
    vsData.setValue(0);
    vsData.Change = [this] { vsData_Change(); };
    vsData.Scroll = [this] { vsData_Scroll(); };
}

QString frmContent::documentPath(const QString& fileName)
{
    return rt::App::Path() + "/Content/espanol/" + fileName;
}

bool frmContent::isHeading(int index)
{
    return index >= 0 && index < kEntryCount && kEntries[index].opens == Opens::Nothing;
}

void frmContent::Insert_Language_text()
{
    setCaption("Tabla de Contenido");
    lblTitle[0].setCaption(QString::fromUtf8(kGuidebookTitle));
    lblTitle[1].setCaption("TABLA DE CONTENIDO");
    for (int i = 0; i < kEntryCount; ++i)
        lblTextLabel[i].setCaption(QString::fromUtf8(kEntries[i].caption));
}

void frmContent::Form_Load()
{
    Insert_Language_text();
    Form_Resize();
    frmData.setVisible(true);
}

void frmContent::Form_Resize()
{
    using rt::tryStep;

    // The titles across the top.
    tryStep([&] { lblTitle[0].setLeft(120); });
    tryStep([&] { lblTitle[0].setTop(120); });
    // They lie in the list's frame, which ends 120 short of the scroll bar, and keep 120 from both
    // of its edges: a long title wraps instead of running past the frame's edge, where it is cut.
    tryStep([&] { lblTitle[0].setWidth(ScaleWidth() - vsData.Width() - 2 * kFrameLeft - 2 * lblTitle[0].Left()); });
    tryStep([&] { lblTitle[1].setLeft(lblTitle[0].Left()); });
    tryStep([&] { lblTitle[1].setTop(lblTitle[0].Top() + lblTitle[0].Height()); });
    tryStep([&] { lblTitle[1].setWidth(lblTitle[0].Width()); });

    // The scroll bar along the right edge, the list to its left.
    tryStep([&] { vsData.setTop(0); });
    tryStep([&] { vsData.setHeight(ScaleHeight()); });
    tryStep([&] { vsData.setLeft(ScaleWidth() - vsData.Width()); });
    tryStep([&] { frmData.setLeft(kFrameLeft); });
    tryStep([&] { frmData.setWidth(vsData.Left() - 2 * frmData.Left()); });

    // One column of entries under the titles, each as tall as its wrapped text.
    for (int i = 0; i < kEntryCount; ++i) {
        rt::Label& entry = lblTextLabel[i];
        tryStep([&] { entry.setLeft(0); });
        tryStep([&] { entry.setWidth(frmData.Width()); });
        if (i == 0)
            tryStep([&] { entry.setTop(lblTitle[1].Top() + lblTitle[1].Height() + 240); });
        else
            tryStep([&] { entry.setTop(lblTextLabel[i - 1].Top() + lblTextLabel[i - 1].Height()); });
    }
    const int last = kEntryCount - 1;
    tryStep([&] { frmData.setHeight(lblTextLabel[last].Top() + lblTextLabel[last].Height()); });

    tryStep([&] { vsData.setVisible(frmData.Height() + 120 > Height()); });
    tryStep([&] { vsData_Change(); });

    // At the end of the scroll range the list's bottom lies 120 twips above the window's bottom.
    // When the whole list fits, the range is empty and the list stays at the top.
    tryStep([&] {
        const double units = std::nearbyint((frmData.Height() - ScaleHeight() + 120) / kScrollUnit);
        if (!(units >= -32768.0 && units <= 32767.0))
            throw base::Error(6, "Overflow");
        vsData.setMax(std::max(static_cast<int>(units), vsData.Min()));
    });
    tryStep([&] {
        const double step = std::nearbyint((vsData.Max() - vsData.Min()) / 3.0);
        if (step < 1)
            throw base::Error(380, "Invalid property value");
        vsData.setLargeChange(static_cast<int>(step));
    });
}

void frmContent::vsData_Change()
{
    // Computed in full int range: a tall list scrolled far down must not overflow.
    frmData.setTop(-static_cast<double>(kScrollUnit) * vsData.Value());
}

void frmContent::vsData_Scroll()
{
    vsData_Change();
}

void frmContent::lblTextLabel_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (isHeading(Index))
        return;
    rt::Label& entry = lblTextLabel[Index];
    // A second button pressed while the first is held keeps the colours saved by the first.
    if (!pressed_) {
        savedFore_ = entry.ForeColor();
        savedBack_ = entry.BackColor();
        pressed_ = true;
    }
    entry.setForeColor(rt::vbWhite);
    entry.setBackColor(rt::vbBlack);
}

void frmContent::lblTextLabel_MouseUp(int Index, int Button, int Shift, double X, double Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (isHeading(Index))
        return;
    rt::Label& entry = lblTextLabel[Index];
    entry.setForeColor(savedFore_);
    entry.setBackColor(savedBack_);
    pressed_ = false;
}

void frmContent::lblTextLabel_Click(int Index)
{
    if (Index < 1 || Index >= kEntryCount)
        return;
    // The windows open without a busy pointer; this window stays enabled meanwhile.
    const Entry& e = kEntries[Index];
    switch (e.opens) {
    case Opens::Nothing:
        break;
    case Opens::Document: {
        QString path = documentPath(QString::fromLatin1(e.file));
        QString caption = lblTextLabel[Index].Caption();
        Call_frmText1(path, caption);
        break;
    }
    case Opens::RailCars: General::Show_rail_cars(); break;
    case Opens::RoadTrailers: General::Show_road_trailers(); break;
    case Opens::Placards: General::Show_placards(); break;
    case Opens::NumberIndex: General::Open_index(0, false, false); break;
    case Opens::NameIndex: General::Open_index(1, false, false); break;
    case Opens::WaterList: General::Open_water_list(); break;
    case Opens::GuideChooser: General::Open_guide_chooser(); break;
    case Opens::DistancesTable: General::Open_distances_table(); break;
    }
}

void frmContent::Call_frmText1(QString& Text_directory, QString& Caption_frmText1)
{
    try {
        // One document at a time: the viewer is rebuilt for each.
        rt::Forms::Unload<frmText1>();
        frmText1& viewer = rt::Forms::get<frmText1>();
        viewer.RichTextBox1.LoadFile(Text_directory);
        if (Caption_frmText1.startsWith("- "))
            Caption_frmText1 = Caption_frmText1.mid(2);
        if (Caption_frmText1.size() > kCaptionMax)
            Caption_frmText1 = Caption_frmText1.left(kCaptionKept) + "...";
        viewer.setCaption(Caption_frmText1);
        viewer.Show();
    } catch (const base::Error& e) {
        if (e.number() == base::err::PathFileAccess) {
            rt::MsgBox("El archivo \"" + rt::pathInMessage(Text_directory) + "\" no se encuentra o no puede ser accesado.", 16,
                       "VELMORA TORVA");
            rt::Forms::Unload<frmText1>();
            return;
        }
        General::Show_error_and_end(4, e.number());
    }
}
