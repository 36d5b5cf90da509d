// The start-up benchmark's baseline: a bare Qt dialog with a few controls,
// shown and painted, then the same kind of line the program prints when its
// main window is up ("Selection: <title>"). Nothing is read from disk.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Bare dialog");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Project name"));
  layout->addWidget(new QLineEdit("Demo office"));
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
  dialog.resize(1280, 800);
  dialog.show();
  QApplication::processEvents();
  dialog.repaint();
  std::printf("Selection: %s\n", dialog.windowTitle().toUtf8().constData());
  std::fflush(stdout);
  return 0;
}
