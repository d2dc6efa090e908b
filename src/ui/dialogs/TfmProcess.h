#pragma once

// The progress window of upload and download: a bar and one status line.
// It has no close button; the chain that opened it hides it again.

#include <QDialog>
#include <QString>

class QProgressBar;
class QStatusBar;

class TfmProcess : public QDialog {
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* parent);

    void ShowProgress(const QString& status, int maximum);
    void SetProgressPosition(int position);
    void HideProgress();

    QString StatusText() const;
    int Position() const;
    int Maximum() const;

protected:
    // Escape must not hide a transfer that is still running.
    void reject() override { }

private:
    QProgressBar* ProgressBar = nullptr;
    QStatusBar* StatusBar = nullptr;
};
