#pragma once

// File → Backups...: the unit files taken before each download, factory
// default and store over a stored preset, newest first; one is restored
// through the normal download.

#include "workflow/StepBackups.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

class TfmBackups : public QDialog {
    Q_OBJECT
public:
    TfmBackups(QWidget* parent, std::function<void(const QString& path)> restore);

    // Reads the folder again.
    void Reload(const QString& folder);
    int RowCount() const;
    // The row's texts: time, port, unit version, reason, stored presets.
    QStringList RowTexts(int row) const;
    void SelectRow(int row);
    void RestoreClick();
    // The texts of a row that are in the user's language.
    void ShowRow(int row);

private:
    std::function<void(const QString&)> restore;
    std::vector<BackupInfo> shown; // in the order of the rows
    QTreeWidget* list = nullptr;
    QPushButton* btnRestore = nullptr;
};
