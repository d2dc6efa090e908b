#pragma once

// The about box: program name, version and what the program is for.

#include <QDialog>

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr char kProgramName[] = "4 CH Digital Tunsora Editor";
    // The version the main window's title shows; the build's own follows it.
    static constexpr char kEditorVersion[] = "V1.0M";

    explicit AboutBox(QWidget* parent);

    // Read when shown: the version is set by main() after the windows exist.
    QString VersionText() const;

protected:
    void showEvent(QShowEvent* event) override;
};
