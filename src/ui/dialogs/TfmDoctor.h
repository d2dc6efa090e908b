#pragma once

// "Connection help": the connection report of the command-line doctor in a
// window. The checks run on a worker thread, since the identify exchange
// waits for the unit.

#include "session/ConnectionDoctor.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QThread;

class TfmDoctor : public QDialog {
    Q_OBJECT
public:
    // The text of the buttons that open this window.
    static QString HelpButtonText();

    explicit TfmDoctor(QWidget* parent);
    ~TfmDoctor() override;

    // Shows the window and checks these ports (the system's when none);
    // the report replaces the "checking" line when done.
    void Run(const QStringList& ports);
    bool IsRunning() const;
    QString ReportText() const;
    bool UnitAnswered() const { return unitAnswered; }

signals:
    void ReportShown();

private:
    void ShowReport(const DoctorReport& report);

    std::unique_ptr<QThread> worker;
    bool unitAnswered = false;
    QLabel* lblVerdict = nullptr;
    QPlainTextEdit* memReport = nullptr;
    QPushButton* btnAgain = nullptr;
    QPushButton* btnClose = nullptr;
    QStringList lastPorts;
};
