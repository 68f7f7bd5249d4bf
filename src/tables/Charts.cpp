// The three picture charts share one window: each launcher configures it in place and shows it.
#include "frame/General.h"
#include "tables/frmPlacard.h"

namespace {

// Shown in lblCaution by the road trailer chart.
const QString trailerCaution = QStringLiteral(
    "PRECAUCION: Esta tabla muestra únicamente las siluetas generales de los remolques y autotanques. "
    "Quienes atienden una emergencia deben saber que existen muchas variantes de remolques para el "
    "transporte de productos químicos que no se ilustran aquí. Las guías sugeridas corresponden a los "
    "productos más peligrosos que pueden transportarse en cada tipo de remolque; el producto que se "
    "transporta realmente debe identificarse por otros medios siempre que sea posible.");

// Shown in lblCaution by the rail car chart.
const QString railCarCaution = QStringLiteral(
    "PRECAUCION: Los carros de ferrocarril varían mucho en su construcción, en sus accesorios y en el uso "
    "que se les da. Los carrotanques pueden transportar productos bajo presión aunque su aspecto no lo "
    "indique. Antes de emprender cualquier acción de respuesta, los productos deben identificarse por "
    "medio de los documentos de embarque, de la lista de composición del tren o del centro de despacho "
    "del ferrocarril.");

// The six text labels of the chart window, shown or hidden together by a launcher.
void showChartLabels(frmPlacard& f, bool caution, bool tank, bool warning)
{
    // The caution text, the three tank labels and the star with its warning form three groups,
    // each shown or hidden as one.
    f.lblCaution.setVisible(caution);
    f.lblTank1.setVisible(tank);
    f.lblTank2.setVisible(tank);
    f.lblTank3.setVisible(tank);
    f.lblStar.setVisible(warning);
    f.lblWarning.setVisible(warning);
}

}  // namespace

namespace General {

void Show_placards()
{
    // Each launcher reuses the same frmPlacard instance, setting its caption first.
    rt::Forms::get<frmPlacard>().setCaption("Placards");
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    // Pictures 0 to 25 are the placards, 27 to 34 the road trailers and 35 to 39 the rail cars.
    f.draw_pics(0, 25, "Placards");
    f.change_placards_visible(true, 0, 25);
    f.Show();
    // After showing, the pictures of the other charts are hidden, so none remain from an earlier
    // launch.
    f.change_placards_visible(false, 27, 39);
    // The placard chart shows none of the text labels.
    showChartLabels(f, false, false, false);
}

void Show_road_trailers()
{
    rt::Forms::get<frmPlacard>().setCaption("Tabla de identificación de remolques");
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    f.draw_pics(27, 34, "Road");
    f.change_placards_visible(true, 27, 34);
    f.Show();
    f.change_placards_visible(false, 0, 25);
    f.change_placards_visible(false, 35, 39);
    // The caution caption is set before the labels are made visible and positioned.
    f.lblCaution.setCaption(trailerCaution);
    showChartLabels(f, true, false, true);
    // The labels are placed against the road pictures once they are visible.
    f.pos_labels(27, 34, "Road");
}

void Show_rail_cars()
{
    rt::Forms::get<frmPlacard>().setCaption("Tabla de identificación de carros tanque");
    frmPlacard& f = rt::Forms::get<frmPlacard>();
    f.draw_pics(35, 39, "Rail");
    f.change_placards_visible(true, 35, 39);
    f.Show();
    f.change_placards_visible(false, 0, 25);
    f.change_placards_visible(false, 27, 34);
    f.lblCaution.setCaption(railCarCaution);
    // Only the rail chart shows the tank labels.
    showChartLabels(f, true, true, true);
    f.pos_labels(35, 39, "Rail");
}

}  // namespace General
