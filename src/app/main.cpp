// The desktop program: everything it does lives in the libraries; this only starts it.
#include <QApplication>

#include "ui/shell/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return ruvanta::ui::Main(app);
}
