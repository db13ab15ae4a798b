// DataFile_Form_Qt.h: the included file's properties dialog.
#pragma once
#include <QDialog>

#include <array>

#include "Forms/DataFile/DataFile_Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorge {

class TDataFileForm final : public QDialog {
public:
    TDataFileForm(CDataFile& file, QWidget* parent = nullptr);
    CDataFileEdit& edit() { return editing; }

    QLineEdit* name = nullptr;
    QLabel* size = nullptr;
    QLabel* source = nullptr;
    QPushButton* load = nullptr;
    QCheckBox *store = nullptr, *freeData = nullptr, *overwrite = nullptr, *removeEnd = nullptr;
    std::array<QRadioButton*, 4> exportTo{};
    QLineEdit* folder = nullptr;

private:
    void fill();
    void loadFile();
    CDataFileEdit editing;
    bool filling = false;
};

// Edits FILE in the dialog; true on OK, false (the file as it was) on Cancel.
bool DATANEW_SHOWFORM(CDataFile& file);
// The dialog for the included file at POSITION; OK marks the list changed.
void DATAFILE_EDITPROPERTIES(std::int32_t position);

}  // namespace vorge
