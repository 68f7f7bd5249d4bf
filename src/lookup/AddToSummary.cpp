#include "frame/General.h"

namespace General {

void Add_to_summary(QString& Name, QString& ID, short High_green, short Bold)
{
    // Every opening adds its rows again, also for a material already listed.
    g_db.Execute(engine::Query("INSERT INTO Summary (ID, Name, High_green, Bold) VALUES (?, ?, ?, ?)",
                               {ID, Name, QString::number(High_green), QString::number(Bold)}));
}

}  // namespace General
