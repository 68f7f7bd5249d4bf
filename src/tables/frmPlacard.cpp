#include "tables/frmPlacard.h"

#include <QMdiSubWindow>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "frame/General.h"
#include "tables/frmZoom.h"

namespace {

// Inner size of the window, in twips; the window has a fixed border and keeps it.
constexpr double InnerWidth = 10125;
constexpr double InnerHeight = 10845;

// Gap between pictures and around the chart, in twips.
constexpr double Gap = 120;
// The right-hand column of the vehicle charts.
constexpr double RightColumnLeft = 3000;

struct ChartPicture {
    int index;
    const char* guide;                  // the guide a click opens; empty: none
    const char* tooltip;
};

// Every chart picture in index order, with the guide it points to and what it shows.
const ChartPicture chartPictures[] = {
    {0, "111", "Cargas mixtas"},
    {1, "112", "Clase 1 - Explosivos, División 1.1 (riesgo de explosión masiva), 1.2 (riesgo de proyección) o 1.3 (riesgo de incendio); Typo A o B"},
    {2, "112", "Clase 1 - Explosivos, División 1.5 (explosivos muy insensibles)"},
    {3, "112", "Clase 1 - Explosivos, División 1.6 (explosivos extremadamente insensibles)"},
    {4, "114", "Clase 1 - Explosivos - División 1.4 (no presentan ningún riesgo considerable; Typo C"},
    {5, "118", "Clase 2.1 - Gases Inflamables"},
    {6, "121", "Clase 2.2 - Canada: Gases no Inflamables, no Tóxicos, no Corrosivos; E.U.: Gases no Inflamables, no Tóxicos"},
    {7, "122", "Oxígeno"},
    {8, "123", "Clase 2.3 - Gases Tóxicos"},
    {9, "125", "Clase 2.4 - Gases Corrosivos (Solo en Canada)"},
    {10, "127", "Clase 3 - Canada: Líquidos inflamables; E.U.: Líquidos inflamables y Combustibles"},
    {11, "128", "Clase 3 - Combustible diesel (Solo E.U.)"},
    {12, "134", "Clase 4.1 - Sólidos Inflamables"},
    {13, "136", "Clase 4.2 - Substancias con riesgo de Combustión Espontánea"},
    {14, "139", "Clase 4.3 - Substancias Reactivas con el Agua"},
    {15, "143", "Clase 5.1 - Oxidantes"},
    {16, "148", "Clase 5.2 - Peróxidos Orgánicos"},
    {17, "153", "Clase 6.1, G E/E I y II - Substancias Tóxicas"},
    {18, "151", "Clase 6.1, G E/E III - Substancias Dañinas"},
    {19, "158", "Clase 6.2 (solo etiquetas) - Substancias Infecciosas"},
    {20, "163", "Clase 7 - Materiales Radiactivos"},
    {21, "153", "Clase 8 - Substancias Corrosivas"},
    {22, "171", "Canada: Clase 9.1- Materiales Peligrosos varios, 9.3 - Residuos Peligrosos; E.U.: Clase 9 - Materiales Peligrosos varios"},
    {23, "", "Contaminante marino"},
    {24, "", "Peligro de Inhalación"},
    {25, "", "Fumigado"},
    {27, "131", "SCT306 Autotanques para líquidos no presurizados"},
    {28, "117", "SCT338 Autotanque para líquidos criogénicos"},
    {29, "137", "SCT307 Autotaque para químicos de baja presión"},
    {30, "117", "Remolques para cilindros de Gas comprimido"},
    {31, "137", "SCT312 Autotanque para líquidos corrosivos"},
    {32, "134", "Autotanque para cargas secas a granel"},
    {33, "117", "SCT331 Autotanque para alta presión"},
    {34, "111", "Cargas Mixtas"},
    {35, "140", "Carrotanque tolva a granel para cargas secas"},
    {36, "111", "Carrotanque cerrado para cargas mixtas"},
    {37, "117", "Carrotanque presurizado.  Gases licuados comprimidos"},
    {38, "131", "Carrotanque de baja presión.  Líquidos"},
    {39, "", "Marcas"},
};

// A length in twips as a whole number, halves to even.
long whole(double twips) { return static_cast<long>(std::nearbyint(twips)); }

// An image takes the picture of another at that image's size: an enlarged copy keeps its size.
void takePicture(rt::Image& target, const rt::Image& source)
{
    target.setPicture(source.Picture());
    target.setWidth(source.Width());
    target.setHeight(source.Height());
}

}  // namespace

frmPlacard::frmPlacard() : rt::Form(rt::FormKind::MdiChild)
{
    setCaption("Placards");
    setBackColor(rt::vbWindowBackground);
    // Fixed single border (no minimize or maximize button) around the design inner size.
    setBorderStyle(1);
    setClientSize(InnerWidth, InnerHeight);

    for (const ChartPicture& p : chartPictures) {
        rt::Image& img = p.index == 0 ? imgSmall[0] : imgSmall.Load(p.index);
        img.setVisible(false);
        img.setMousePointer(rt::vbCustom);
        img.setPicture(frmZoom::picturePath(p.index));
        img.setTag(QString::fromUtf8(p.guide));
    }
    imgSmall.MouseDown = [this](int i, int b, int s, double x, double y) { imgSmall_MouseDown(i, b, s, x, y); };
    imgSmall.MouseUp = [this](int i, int b, int s, double x, double y) { imgSmall_MouseUp(i, b, s, x, y); };

    imgZoom.setVisible(false);
    imgZoom.setStretch(true);           // sized by takePicture, as the picture put into it
    // The enlarged picture covers the chart under it: drawn on white, not see-through.
    QWidget* zoom = imgZoom.widget();
    zoom->setAttribute(Qt::WA_TranslucentBackground, false);
    zoom->setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette white = zoom->palette();
    white.setColor(QPalette::Window, Qt::white);
    zoom->setPalette(white);
    zoom->setAutoFillBackground(true);

    const rt::FontSpec text{"MS Sans Serif", 9.75};
    const rt::FontSpec& bold = rt::kBoldFont;
    struct LabelDesign {
        rt::Label* label;
        double left, width, height;
        rt::FontSpec font;
        const char* caption;
    };
    const LabelDesign labels[] = {
        {&lblCaution, 120, 8055, 1575, text, ""},
        {&lblTank1, 120, 8055, 495, text,
         "La información impresa a los costados o los extremos de los carrotanques, como se ilustran arriba, "
         "pueden utilizarse para identificar el producto transportado, usando para ello:"},
        {&lblTank2, 600, 3615, 255, text, "a. el nombre del producto impreso; o"},
        {&lblTank3, 600, 7575, 735, text,
         "b. la otra información ilustrada, especialmente el marcaje de reporte y el número del carro, el cual "
         "al ser proporcionado al centro de despacho, facilitará la identificación del producto"},
        {&lblStar, 120, 375, 495, bold, "*"},
        {&lblWarning, 480, 7335, 495, bold,
         "Las guías recomendadas deben considerarse como el último recurso en caso de que el producto contenido "
         "en el remolque no pueda identificarse de otra manera."},
    };
    for (const LabelDesign& d : labels) {
        d.label->setBackStyle(0);
        d.label->setFont(d.font);
        d.label->Move(d.left, 0, d.width, d.height);
        d.label->setCaption(QString::fromUtf8(d.caption));
        d.label->setVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Load

void frmPlacard::Form_Load()
{
    takePicture(imgZoom, rt::Forms::get<frmZoom>().imgPlacard[0]);
    setMousePointer(rt::vbDefault);
    setCaption("Carteles");
    for (const ChartPicture& p : chartPictures)
        imgSmall[p.index].setToolTipText(QString::fromUtf8(p.tooltip));
}

// ---------------------------------------------------------------------------------------------
// Public procedures

void frmPlacard::change_placards_visible(bool visible_placard, short picstart, short picend)
{
    for (int i = picstart; i <= picend; ++i)
        imgSmall[i].setVisible(visible_placard);
}

void frmPlacard::draw_pics(short picstart, short picend, const QString& labels)
{
    rt::Image& first = imgSmall[picstart];
    first.Move(Gap, Gap);
    double x = first.Left() + first.Width() + Gap;
    double y = first.Top();
    double h = first.Height();

    if (labels == "Placards") {
        // Rows fill the window's width; each new row starts below the lowest picture of the last.
        const long width = whole(ScaleWidth());
        long rowBottom = whole(first.Top() + first.Height());
        for (int i = picstart + 1; i <= picend; ++i) {
            rt::Image& pic = imgSmall[i];
            if (x + pic.Width() > width) {
                x = Gap;
                y = rowBottom + Gap;
            }
            pic.Move(x, y);
            rowBottom = std::max(rowBottom, whole(pic.Top() + pic.Height()));
            x = pic.Left() + pic.Width() + Gap;
        }
        return;
    }

    // Two columns: odd indices on the left starting a new row, even ones beside them; a picture
    // taller than a sliver is lifted a little, so a row's right picture stands above its left one.
    for (int i = picstart + 1; i <= picend; ++i) {
        rt::Image& pic = imgSmall[i];
        if (i % 2 != 0) {
            pic.setLeft(Gap);
            y = y + h + 225;
        } else {
            pic.setLeft(RightColumnLeft);
        }
        if (pic.Height() > 80)
            y = y - 25;
        pic.setTop(y);
        y = pic.Top();
        h = pic.Height();
    }
}

void frmPlacard::pos_labels(short picstart, short picend, const QString& labels)
{
    double tallest = 0;
    for (int i = picstart; i <= picend; ++i)
        tallest = std::max(tallest, imgSmall[i].Height());
    const long maxh = whole(tallest);
    const long base = whole(imgSmall[picend].Top() + maxh + 20);
    const auto below = [](const rt::Label& l) { return l.Top() + l.Height() + 20; };

    if (labels == "Road") {
        lblCaution.setTop(base + 20);
        lblWarning.setTop(base + lblCaution.Height() + 20);
        lblStar.setTop(lblWarning.Top());
    } else if (labels == "Rail") {
        lblCaution.setTop(base + 20);
        lblTank1.setTop(below(lblCaution));
        lblTank2.setTop(below(lblTank1));
        lblTank3.setTop(below(lblTank2));
        lblWarning.setTop(below(lblTank3));
        lblStar.setTop(lblWarning.Top());
    }
}

// ---------------------------------------------------------------------------------------------
// Events

void frmPlacard::imgSmall_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    (void)Shift;
    if (Button != 2)
        return;
    {
        rt::BusyScope busy(*this, rt::vbHourglass);
        takePicture(imgZoom, rt::Forms::get<frmZoom>().imgPlacard[Index]);
    }

    // At the pointer, pulled back inside the window at the right and bottom; when the picture is
    // larger than the window its top-left corner stays in view.
    imgZoom.setLeft(imgSmall[Index].Left() + X);
    imgZoom.setTop(imgSmall[Index].Top() + Y);
    if (imgZoom.Top() + imgZoom.Height() > ScaleHeight())
        imgZoom.setTop(ScaleHeight() - imgZoom.Height());
    if (imgZoom.Left() + imgZoom.Width() > ScaleWidth())
        imgZoom.setLeft(ScaleWidth() - imgZoom.Width());
    if (imgZoom.Top() < 0)
        imgZoom.setTop(0);
    if (imgZoom.Left() < 0)
        imgZoom.setLeft(0);
    imgZoom.ZOrder(0);
    imgZoom.setVisible(true);
}

void frmPlacard::imgSmall_MouseUp(int Index, int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    if (Button == 1) {
        if (!imgSmall[Index].Tag().isEmpty()) {
            // The chart names no material: the guide page opens without a material line.
            QString guide = imgSmall[Index].Tag();
            General::Open_guide_page(guide);
        }
    } else if (Button == 2) {
        imgZoom.setVisible(false);
    }
}
