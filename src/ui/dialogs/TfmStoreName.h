#pragma once

// The name dialog that both preset lists share: in store mode it asks for
// the name (at most 7 characters), in recall mode it only shows it and
// confirms the choice.

#include <QDialog>
#include <QString>

#include <functional>

class UnitActions;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectOnActivate;

class TfmStoreName : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Store, Recall };

    TfmStoreName(QWidget* parent, UnitActions& actions);

    // index: user index 0..15 in store mode, preset number 0..19 in recall
    // mode; name as the row shows it (trailing spaces are dropped); list is
    // closed together with this dialog on "OK".
    void ShowFor(Mode mode, int index, const QString& title, const QString& name, QDialog* list);

    Mode CurrentMode() const { return mode; }
    int Index() const { return index; }

    // What "OK" in store mode does with the index and name; the session's
    // store unless set (the main window backs the unit up first).
    void SetStoreHandler(std::function<void(int index, const QString& name)> handler)
    {
        storeHandler = std::move(handler);
    }

    void btnOKClick();
    void bnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    UnitActions& actions;
    std::function<void(int, const QString&)> storeHandler;
    Mode mode = Mode::Store;
    int index = 0;
    QDialog* list = nullptr;
    QLabel* lblPresetName = nullptr;
    QLabel* lTitle = nullptr;
    QLineEdit* edName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    SelectOnActivate* nameSelection = nullptr;
};
