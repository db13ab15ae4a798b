// Action_Form.h: the rules of the dialogs that edit an action: which editor an action's
// definition asks for, the six argument rows of the argument dialog (what each shows, how
// its value is picked and read back), the applies-to choice, and the nine directions of
// the motion dialog.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Action/Action_Class.h"
#include "Support/Support_Various.h"

namespace vorge {

class CActionDefinition;

// The argument dialog shows arguments 0 to 5; the values of a longer definition's
// arguments 6 and 7 are kept as they are.
inline constexpr int ACTIONFORM_ROWS = 6;
// A menu row holds at most this many items.
inline constexpr std::size_t ACTIONFORM_MENUITEMS = 64;

// The editor an action opens in, by its definition's interface kind.
enum class TActionEditor {
    Unknown,  // the library is not loaded: "Cannot edit unknown action."
    Normal,   // the argument dialog
    Nothing,  // nothing to edit; accepted as it is
    Motion,   // the motion dialog
    Code,     // argument 0 as code
    Text,     // argument 0 as plain text
    None,     // nothing shows and the action is not accepted
};
TActionEditor ACTION_EDITORKIND(const CAction& action);

// One row of the argument dialog.
struct RValueRow {
    bool visible = false;
    // The argument's kind; strings and expressions (1, 2) are edited as expressions (0).
    std::int32_t VAL_KIND = 0;
    // The value as a number, for every kind but 0 and 15; -1 when it is none.
    std::int32_t VAL_VAL = -1;
    std::vector<std::string> VAL_MENUITEMS;
    std::string name;
    // Kind 0: the typed text.
    std::string text;
    // Kind 15: the font the value describes.
    RTextFont font;

    // Kind 0 is typed into; the others are picked from a menu or dialog.
    bool readOnly() const { return VAL_KIND != 0; }
    bool hasMenuButton() const { return VAL_KIND != 0; }
    // What the field shows: the typed text, the menu item or resource name, "true" or
    // "false", "AaBbCcDd" for a font; nothing for a colour, whose field is painted in it.
    std::string shownText() const;
};

// The rows of the argument dialog and its applies-to choice.
class CActionForm {
public:
    enum class TWho { Self, Other, Object };

    // Fills row I from the action's argument I.
    void SHOWVALUE(const CAction& action, const CActionDefinition& definition, int i);
    void HIDEVALUE(int i) { rows[std::size_t(i)].visible = false; }
    // Asks for a new value of row I by its kind; true when it changed.
    bool SHOWVALMENU(int i);
    // What row I stores back into the action.
    std::string GETVALUE(int i) const;

    // WHO: -1 self, -2 other, else an object.
    void SETWHO(std::int32_t who, bool show);
    std::int32_t GETWHO() const;
    // The object menu of the resource tree; a chosen object becomes the object choice.
    bool SHOWWHOMENU();

    // Fills every row from the action, rows past its arguments hidden.
    void SHOWVALUES(const CAction& action, const CActionDefinition& definition);
    // Why the shown rows cannot be stored into an action of DEFINITION, or "" when they
    // can: a variable action needs the name of the variable it sets.
    std::string REFUSAL(const CActionDefinition& definition) const;
    // Stores the shown rows back; the arguments past them keep their values.
    void GETVALUES(CAction& action, const CActionDefinition& definition) const;

    std::array<RValueRow, ACTIONFORM_ROWS> rows;
    TWho whoChoice = TWho::Self;
    bool whoShown = true;
    // The object applies-to names, and its name.
    std::int32_t whoTag = -1;
    std::string whoName;
};

// The motion dialog's nine directions, laid out as a numeric keypad: button k is
// character k of argument 0, pressed for anything but "0". A shorter value counts as
// padded with "0".
std::array<bool, 9> MOTION_DIRECTIONS(const std::string& value);
std::string MOTION_VALUE(const std::array<bool, 9>& pressed);

}  // namespace vorge
