// Action_Form.cpp: the argument rows, the applies-to choice and the motion directions.
#include "Forms/Action/Action_Form.h"

#include "Forms/Action/Action_Main.h"
#include "Library/Library_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

// Turns an action's argument strings into editable rows and back, and converts the applies-to
// choice and the motion directions, without touching a widget. SHOWVALUES hides the rows and has
// SHOWVALUE rebuild one per argument, SHOWVALMENU changes a row through a menu or dialog, and
// GETVALUES writes the rows back through GETVALUE. VAL_KIND decides which field of a row holds its
// value: text for 0, font for 15, VAL_VAL otherwise. Typed text is not fetched here, so the caller
// must put it into the rows before REFUSAL or GETVALUES reads them.
TActionEditor ACTION_EDITORKIND(const CAction& action)
{
    const CActionDefinition* definition = action.GETDEFINITION();
    if (definition == nullptr) return TActionEditor::Unknown;
    switch (definition->S_INTERFACE) {
    case 0: return TActionEditor::Normal;
    case 1: return TActionEditor::Nothing;
    case 2: return TActionEditor::Motion;
    case 5: return TActionEditor::Code;
    case 6: return TActionEditor::Text;
    default: return TActionEditor::None;
    }
}

std::string RValueRow::shownText() const
{
    switch (VAL_KIND) {
    case 0: return text;
    case 3: return VAL_VAL > 0 ? "true" : "false";
    // A value that names no item shows nothing.
    case 4: return VAL_VAL >= 0 && std::size_t(VAL_VAL) < VAL_MENUITEMS.size() ? VAL_MENUITEMS[std::size_t(VAL_VAL)] : "";
    case 13: return "";
    case 15: return "AaBbCcDd";
    default:
        if (const char* none = ACTION_NORESOURCE(VAL_KIND))
            return VAL_VAL < 0 ? none : resourceName(ACTION_TREEKIND(VAL_KIND), VAL_VAL);
        return std::to_string(VAL_VAL);
    }
}

void CActionForm::SHOWVALUE(const CAction& action, const CActionDefinition& definition, int i)
{
    RValueRow& row = rows[std::size_t(i)];
    // Starts from a fresh row, so that no menu items, text or font of the action shown before
    // remain.
    row = RValueRow{};
    const std::int32_t kind = definition.GETARGUMENTKIND(i);
    row.VAL_KIND = kind == 1 || kind == 2 ? 0 : kind;
    if (row.VAL_KIND == 4) row.VAL_MENUITEMS = ACTION_MENUITEMS(definition.GETARGUMENTMENU(i), ACTIONFORM_MENUITEMS);
    row.visible = true;
    row.name = definition.GETARGUMENTNAME(i);
    const std::string& value = action.ACT_ARGSTRING[std::size_t(i)];
    if (row.VAL_KIND == 0)
        row.text = value;
    else if (row.VAL_KIND == 15)
        row.font = STRINGTOFONT(value);
    else
        row.VAL_VAL = ACTION_TOINT(value, -1);
}

bool CActionForm::SHOWVALMENU(int i)
{
    RValueRow& row = rows[std::size_t(i)];
    // Stays at this value when the colour dialog is cancelled or the kind has no resource menu,
    // and the check after the switch then leaves the row alone.
    std::int32_t chosen = MENU_NOCHOICE;
    switch (row.VAL_KIND) {
    case 0: return false;
    case 3: chosen = SUPPORT_POPUPMENU2(2, {"false", "true"}); break;
    case 4: {
        std::vector<RMenuItem> items;
        // Position k goes with each item because VAL_VAL is an index into VAL_MENUITEMS, which
        // shownText looks up.
        for (std::size_t k = 0; k < row.VAL_MENUITEMS.size(); ++k)
            items.push_back(RMenuItem{row.VAL_MENUITEMS[k], -1, std::int32_t(k), true, {}});
        chosen = EDITORDIALOGS().popupMenu(items);
        break;
    }
    case 13:
        if (const std::optional<std::int32_t> colour = EDITORDIALOGS().colour(row.VAL_VAL)) chosen = *colour;
        break;
    case 15:
        if (const std::optional<std::string> font = EDITORDIALOGS().font(FONTTOSTRING(row.font))) {
            // A font lives in row.font and not in VAL_VAL, so this case returns by itself and
            // skips the common store below.
            row.font = STRINGTOFONT(*font);
            return true;
        }
        return false;
    default:
        if (const char* none = ACTION_NORESOURCE(row.VAL_KIND))
            chosen = RESOURCETREE_SHOWPOPUPMENU(ACTION_TREEKIND(row.VAL_KIND), none);
        break;
    }
    if (chosen == MENU_NOCHOICE) return false;
    row.VAL_VAL = chosen;
    return true;
}

std::string CActionForm::GETVALUE(int i) const
{
    const RValueRow& row = rows[std::size_t(i)];
    if (row.VAL_KIND == 0) return row.text;
    if (row.VAL_KIND == 15) return FONTTOSTRING(row.font);
    return std::to_string(row.VAL_VAL);
}

void CActionForm::SETWHO(std::int32_t who, bool show)
{
    whoShown = show;
    whoTag = who;
    whoName = OBJECT_NAME(who);
    whoChoice = who == -1 ? TWho::Self : who == -2 ? TWho::Other : TWho::Object;
}

std::int32_t CActionForm::GETWHO() const
{
    // Goes by whoChoice, since whoTag keeps its object while another button is chosen: with tag 7,
    // Self gives -1, and going back to Object gives 7 again.
    switch (whoChoice) {
    case TWho::Self: return -1;
    case TWho::Other: return -2;
    default: return whoTag;
    }
}

bool CActionForm::SHOWWHOMENU()
{
    const std::int32_t chosen = RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "");
    if (chosen < 0) return false;
    whoTag = chosen;
    whoName = OBJECT_NAME(chosen);
    return true;
}

void CActionForm::SHOWVALUES(const CAction& action, const CActionDefinition& definition)
{
    // Hiding all rows first matters when the form is reused: after five arguments, an action with
    // two would otherwise leave rows 2 to 4 showing.
    for (int i = 0; i < ACTIONFORM_ROWS; ++i) HIDEVALUE(i);
    for (int i = 0; i < definition.S_ARGUMENTCOUNT && i < ACTIONFORM_ROWS; ++i) SHOWVALUE(action, definition, i);
}

std::string CActionForm::REFUSAL(const CActionDefinition& definition) const
{
    if (definition.S_KIND != ACT_VARIABLE || !rows[0].visible) return {};
    // Without a name the game would not compile the assignment.
    if (rows[0].text.find_first_not_of(" \t") == std::string::npos)
        return "The variable has no name. Type the name of the variable to set.";
    return {};
}

void CActionForm::GETVALUES(CAction& action, const CActionDefinition& definition) const
{
    // The same bound as in SHOWVALUES, so only rows filled from this action are written back and
    // no leftover of an earlier one.
    for (int i = 0; i < definition.S_ARGUMENTCOUNT && i < ACTIONFORM_ROWS; ++i)
        action.ACT_ARGSTRING[std::size_t(i)] = GETVALUE(i);
}

std::array<bool, 9> MOTION_DIRECTIONS(const std::string& value)
{
    std::array<bool, 9> pressed{};
    // "101" presses buttons 0 and 2 and leaves the other seven up; characters past the ninth are
    // ignored.
    for (std::size_t k = 0; k < pressed.size() && k < value.size(); ++k) pressed[k] = value[k] != '0';
    return pressed;
}

std::string MOTION_VALUE(const std::array<bool, 9>& pressed)
{
    // The result has nine characters whatever the length read before, so a stored "1" comes back
    // as "100000000".
    std::string value(9, '0');
    for (std::size_t k = 0; k < pressed.size(); ++k)
        if (pressed[k]) value[k] = '1';
    return value;
}

}  // namespace vorge
