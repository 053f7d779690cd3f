# Qt's headers are most of what each of our files compiles: a test's own code takes half the
# time of parsing the Qt it includes. The larger targets parse the Qt headers they share once,
# into a precompiled header; the tests that drive the main window all reuse one.

set(korvani_pch_widgets
    <QAction> <QApplication> <QDialog> <QDialogButtonBox> <QDir> <QFile> <QFileInfo> <QHash>
    <QLabel> <QLineEdit> <QList> <QMenu> <QMessageBox> <QObject> <QPointer> <QPushButton>
    <QString> <QStringList> <QTimer> <QUrl> <QVBoxLayout> <QWidget>)
set(korvani_pch_engine ${korvani_pch_widgets}
    <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)

# Target compiles the Qt headers of Kind (widgets or engine) once for all of its files.
function(korvani_precompile_qt target kind)
    target_precompile_headers(${target} PRIVATE ${korvani_pch_${kind}})
endfunction()
