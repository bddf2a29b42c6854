#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Helmrod - Gratis stamboomprogramma"));
  w.show();
  return app.exec();
}
