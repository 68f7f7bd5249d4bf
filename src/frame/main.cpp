// The program's entry.
#include <QApplication>

#include "frame/General.h"
#include "runtime/Runtime.h"

int main(int argc, char** argv)
{
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::initialize(app, false);
    // General::Start runs before exec, so its windows exist once events are dispatched.
    General::Start();
    return app.exec();
}
