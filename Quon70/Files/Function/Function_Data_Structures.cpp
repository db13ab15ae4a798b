// Function_Data_Structures.cpp: the 110 data-structure built-ins over the six id tables.
#include "Function/Function_Data_Structures.h"

#include "Code/Face/Code_Error.h"
#include "Function/Function_Main.h"

namespace quon {

namespace {

// Lets scripts work on stacks, queues, lists, maps, priority queues and grids that they know only
// by number. A handler turns its first argument into a live structure through the id table of that
// kind, calls one method on it and wraps the answer as an RValue; a bad id is reported and ends
// the call with real 0. Macros write the handlers that follow a common shape, while grid handlers
// mostly share helper functions that take an operation code or a member pointer. The handlers
// reach the interpreter through one ordered table, and a reset empties the id tables between runs.
#define DS_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                [[maybe_unused]] RValue* a

// Ids, sizes and coordinates go back to scripts as doubles; a 32-bit integer converts to a double
// without loss, so an id survives the round trip.
RValue real(double v) { return RValue::real(v); }

// The structure an id argument names; a bad id is reported and the built-in gives real 0.
template <class T>
T* lookup(const CDS_Table<T>& table, const RValue& id)
{
    // FIND gives null for a negative id, for one not yet handed out and for one whose structure
    // was destroyed, so these cases end in the same report. An id freed and handed out again finds
    // the new structure: nothing here can tell that a script kept the old number.
    T* s = table.FIND(ARG_INT(id.VAL));
    if (!s) ERROR_SHOW_ACTION("Data structure with index does not exist.", false);
    // The report does not end the handler, so null still reaches the caller, which has to test it
    // before use; DS_GET does that.
    return s;
}

// Expands to a declaration and a test that returns, so it needs a braced body, a parameter called
// a and a function that returns RValue. It is not wrapped in a block of its own, because the
// pointer must stay visible to the lines after it; two uses in one body therefore need two
// different names.
#define DS_GET(table, index, name)             \
    auto* name = lookup(table, a[index]);      \
    if (!name) return RValue()

// A handler that acts on the structure S its first argument names and gives real 0.
#define DS_ACTION(NAME, table, statement) \
    RValue F_##NAME(DS_ARGS)                \
    {                                       \
        DS_GET(table, 0, s);                \
        statement;                          \
        return RValue();                    \
    }
// A handler that answers from the structure S its first argument names.
#define DS_VALUE(NAME, table, result) \
    RValue F_##NAME(DS_ARGS)          \
    {                                 \
        DS_GET(table, 0, s);          \
        return result;                \
    }

// The handlers every kind but the grid has alike.
#define DS_COMMON(NAME, table, Class)                                                            \
    RValue F_DS##NAME##CREATE(DS_ARGS) { return real(table.CREATE(std::make_unique<Class>())); } \
    DS_ACTION(DS##NAME##DESTROY, table, table.DESTROY(ARG_INT(a[0].VAL)))                       \
    DS_ACTION(DS##NAME##CLEAR, table, s->CLEAR())                                                \
    DS_VALUE(DS##NAME##EMPTY, table, RESULT_YESNO(s->EMPTY()))

// Copy, write and read, which the grid shares too. A refused text is not the script's
// business: reading gives 0 either way.
#define DS_COPY_TEXT(NAME, table)                                          \
    RValue F_DS##NAME##COPY(DS_ARGS)                                       \
    {                                                                      \
        DS_GET(table, 0, s);                                               \
        DS_GET(table, 1, source);                                          \
        s->ASSIGN(source);                                                 \
        return RValue();                                                   \
    }                                                                      \
    DS_VALUE(DS##NAME##WRITE, table, RESULT_STRING(s->WRITETOSTRING()))   \
    DS_ACTION(DS##NAME##READ, table, s->READFROMSTRING(a[1].STR.view()))

// NAME is pasted into the handler names: STACK gives F_DSSTACKCREATE, F_DSSTACKDESTROY,
// F_DSSTACKCLEAR and F_DSSTACKEMPTY here, and the copy, write and read handlers from the next
// macro. Searching for one of these names finds only its entry in kFunctions, not a definition.
DS_COMMON(STACK, THESTACKS, CDS_Stack)
DS_COPY_TEXT(STACK, THESTACKS)
DS_COMMON(QUEUE, THEQUEUES, CDS_Queue)
DS_COPY_TEXT(QUEUE, THEQUEUES)
DS_COMMON(LIST, THELISTS, CDS_List)
DS_COPY_TEXT(LIST, THELISTS)
DS_COMMON(MAP, THEMAPS, CDS_Map)
DS_COPY_TEXT(MAP, THEMAPS)
DS_COMMON(PRIORITY, THEPRIO, CDS_Priority)
DS_COPY_TEXT(PRIORITY, THEPRIO)
DS_COPY_TEXT(GRID, THEGRIDS)

RValue F_DSSETPRECISION(DS_ARGS)
{
    // The precision takes no id and belongs to no single structure, so there is no lookup here and
    // no path that fails.
    DS_SETPRECISION(a[0].VAL);
    return RValue();
}

// Sizes.

DS_VALUE(DSSTACKSIZE, THESTACKS, real(s->I_NUMB))
DS_VALUE(DSQUEUESIZE, THEQUEUES, real(s->GETSIZE()))
DS_VALUE(DSLISTSIZE, THELISTS, real(s->I_NUMB))
DS_VALUE(DSMAPSIZE, THEMAPS, real(s->I_NUMB))
DS_VALUE(DSPRIORITYSIZE, THEPRIO, real(s->I_NUMB))

// Stacks and queues.

DS_ACTION(DSSTACKPUSH, THESTACKS, s->PUSH(a[1]))
DS_VALUE(DSSTACKPOP, THESTACKS, s->POP())
DS_VALUE(DSSTACKTOP, THESTACKS, s->TOP())
DS_ACTION(DSQUEUEENQUEUE, THEQUEUES, s->ENQUEUE(a[1]))
DS_VALUE(DSQUEUEDEQUEUE, THEQUEUES, s->DEQUEUE())
DS_VALUE(DSQUEUEHEAD, THEQUEUES, s->HEAD())
DS_VALUE(DSQUEUETAIL, THEQUEUES, s->TAIL())

// Lists.

DS_ACTION(DSLISTADD, THELISTS, s->ADD(a[1]))
DS_ACTION(DSLISTINSERT, THELISTS, s->INSERT(ARG_INT(a[1].VAL), a[2]))
DS_ACTION(DSLISTREPLACE, THELISTS, s->REPLACE(ARG_INT(a[1].VAL), a[2]))
DS_ACTION(DSLISTDELETE, THELISTS, s->DELETE(ARG_INT(a[1].VAL)))
DS_VALUE(DSLISTFINDINDEX, THELISTS, real(s->FIND(a[1])))
DS_VALUE(DSLISTFINDVALUE, THELISTS, s->GETVALUE(ARG_INT(a[1].VAL)))
DS_ACTION(DSLISTSORT, THELISTS, s->SORT(ARG_YES(a[1].VAL)))
DS_ACTION(DSLISTSHUFFLE, THELISTS, s->SHUFFLE())

// Maps.

DS_ACTION(DSMAPADD, THEMAPS, s->ADD(a[1], a[2]))
DS_ACTION(DSMAPREPLACE, THEMAPS, s->REPLACE(a[1], a[2]))
DS_ACTION(DSMAPDELETE, THEMAPS, s->DELETE(a[1]))
DS_VALUE(DSMAPEXISTS, THEMAPS, RESULT_YESNO(s->EXISTS(a[1])))
DS_VALUE(DSMAPFINDVALUE, THEMAPS, s->FIND(a[1]))
DS_VALUE(DSMAPFINDPREVIOUS, THEMAPS, s->FINDPREVIOUS(a[1]))
DS_VALUE(DSMAPFINDNEXT, THEMAPS, s->FINDNEXT(a[1]))
DS_VALUE(DSMAPFINDFIRST, THEMAPS, s->FINDFIRST())
DS_VALUE(DSMAPFINDLAST, THEMAPS, s->FINDLAST())

// Priority queues.

DS_ACTION(DSPRIORITYADD, THEPRIO, s->ADD(a[1], a[2]))
DS_ACTION(DSPRIORITYCHANGEPRIORITY, THEPRIO, s->CHANGE(a[1], a[2]))
DS_VALUE(DSPRIORITYFINDPRIORITY, THEPRIO, s->FIND(a[1]))
DS_ACTION(DSPRIORITYDELETEVALUE, THEPRIO, s->DELETE(a[1]))
DS_VALUE(DSPRIORITYDELETEMIN, THEPRIO, s->DELETEMIN())
DS_VALUE(DSPRIORITYFINDMIN, THEPRIO, s->FINDMIN())
DS_VALUE(DSPRIORITYDELETEMAX, THEPRIO, s->DELETEMAX())
DS_VALUE(DSPRIORITYFINDMAX, THEPRIO, s->FINDMAX())

// Grids.

RValue F_DSGRIDCREATE(DS_ARGS)
{
    // The grid is built and sized before it enters the table, so no id exists for a half-made
    // grid. This is why the grid has its own create handler: the shared one passes no arguments on
    // to the new structure.
    auto grid = std::make_unique<CDS_Grid>();
    // Cells that cannot be had leave a 0 x 0 grid rather than ending the game.
    grid->CREATE(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    // The table takes ownership and picks the lowest free id: with grids 0, 1 and 2 made and 1
    // destroyed, the next grid gets 1.
    return real(THEGRIDS.CREATE(std::move(grid)));
}
// The lookup comes first even though the table's DESTROY accepts a bad id silently; it is what
// makes destroying the same grid twice show an error. The pointer s dangles once the statement has
// run, so nothing may use it afterwards.
DS_ACTION(DSGRIDDESTROY, THEGRIDS, THEGRIDS.DESTROY(ARG_INT(a[0].VAL)))
DS_ACTION(DSGRIDRESIZE, THEGRIDS, s->RESIZE(ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)))
DS_VALUE(DSGRIDWIDTH, THEGRIDS, real(s->I_W))
DS_VALUE(DSGRIDHEIGHT, THEGRIDS, real(s->I_H))
DS_ACTION(DSGRIDCLEAR, THEGRIDS, s->CLEAR(a[1]))

RValue cellOperation(std::int32_t op, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    // The position is turned into whole cell numbers, but the value goes on as a complete RValue
    // instead of just its number, so the grid itself decides how to treat its kind.
    g->CELL_OPERATION(op, ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), a[3]);
    return RValue();
}
// The operation codes are 1 to set, 2 to add and 3 to multiply; the cell, region, disk and
// grid-region handlers use the same three, so they must stay in step with each other and with
// CDS_Grid.
RValue F_DSGRIDSET(DS_ARGS) { return cellOperation(1, a); }
RValue F_DSGRIDADD(DS_ARGS) { return cellOperation(2, a); }
RValue F_DSGRIDMULTIPLY(DS_ARGS) { return cellOperation(3, a); }

// Arguments are the grid's id, four whole cell coordinates and then the value in a[5], two places
// later than in the single-cell form.
RValue regionOperation(std::int32_t op, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    g->REGION_OPERATION(op, ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), ARG_INT(a[4].VAL), a[5]);
    return RValue();
}
RValue F_DSGRIDSETREGION(DS_ARGS) { return regionOperation(1, a); }
RValue F_DSGRIDADDREGION(DS_ARGS) { return regionOperation(2, a); }
RValue F_DSGRIDMULTIPLYREGION(DS_ARGS) { return regionOperation(3, a); }

// Unlike regions, a disk is given by three doubles that skip ARG_INT: a 2.5 from the script
// reaches the grid as 2.5. The value follows in a[4].
RValue diskOperation(std::int32_t op, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    g->DISK_OPERATION(op, a[1].VAL, a[2].VAL, a[3].VAL, a[4]);
    return RValue();
}
RValue F_DSGRIDSETDISK(DS_ARGS) { return diskOperation(1, a); }
RValue F_DSGRIDADDDISK(DS_ARGS) { return diskOperation(2, a); }
RValue F_DSGRIDMULTIPLYDISK(DS_ARGS) { return diskOperation(3, a); }

// Reads eight arguments, a[0] to a[7]: the grid to change, the grid to read from and six whole
// cell numbers. The count n is not passed in or checked, so the caller must supply them all.
RValue gridOperation(std::int32_t op, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    // Both lookups come before any change, so a bad source id leaves the target as it was. If the
    // first id is already bad, the second is never looked up and one error is shown. The two ids
    // may be equal, and then g and source are the same object.
    DS_GET(THEGRIDS, 1, source);
    g->GRID_OPERATION(op, *source, ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), ARG_INT(a[4].VAL), ARG_INT(a[5].VAL),
                      ARG_INT(a[6].VAL), ARG_INT(a[7].VAL));
    return RValue();
}
RValue F_DSGRIDSETGRIDREGION(DS_ARGS) { return gridOperation(1, a); }
RValue F_DSGRIDADDGRIDREGION(DS_ARGS) { return gridOperation(2, a); }
RValue F_DSGRIDMULTIPLYGRIDREGION(DS_ARGS) { return gridOperation(3, a); }

// The cell is returned as GET_CELL gives it, without the real() that sizes and statistics go
// through.
DS_VALUE(DSGRIDGET, THEGRIDS, s->GET_CELL(ARG_INT(a[1].VAL), ARG_INT(a[2].VAL)))

using TRegionStat = double (CDS_Grid::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t) const;
// The four region statistics differ only in the method called, so that method comes in as a member
// pointer. A new one needs a const method with this exact signature, a one-line handler and a
// table entry in the right place.
RValue regionStat(TRegionStat stat, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    // The brackets around g->*stat are required: a call binds tighter than ->*, so without them
    // the line would not compile.
    return real((g->*stat)(ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), ARG_INT(a[4].VAL)));
}
RValue F_DSGRIDGETSUM(DS_ARGS) { return regionStat(&CDS_Grid::GET_SUM, a); }
RValue F_DSGRIDGETMAX(DS_ARGS) { return regionStat(&CDS_Grid::GET_MAX, a); }
RValue F_DSGRIDGETMIN(DS_ARGS) { return regionStat(&CDS_Grid::GET_MIN, a); }
RValue F_DSGRIDGETMEAN(DS_ARGS) { return regionStat(&CDS_Grid::GET_MEAN, a); }

using TDiskStat = double (CDS_Grid::*)(double, double, double) const;
// The counterpart of regionStat for disks. It has its own pointer type because these methods take
// three doubles, which are passed on without rounding.
RValue diskStat(TDiskStat stat, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    return real((g->*stat)(a[1].VAL, a[2].VAL, a[3].VAL));
}
RValue F_DSGRIDGETDISKSUM(DS_ARGS) { return diskStat(&CDS_Grid::GET_DISK_SUM, a); }
RValue F_DSGRIDGETDISKMAX(DS_ARGS) { return diskStat(&CDS_Grid::GET_DISK_MAX, a); }
RValue F_DSGRIDGETDISKMIN(DS_ARGS) { return diskStat(&CDS_Grid::GET_DISK_MIN, a); }
RValue F_DSGRIDGETDISKMEAN(DS_ARGS) { return diskStat(&CDS_Grid::GET_DISK_MEAN, a); }

// Which answer of a search a built-in gives.
enum class EFound { EXISTS, X, Y };
// Picks one part of a search's answer. The x and y are returned without looking at found, so a
// script has to ask the matching exists built-in to know whether a position means anything.
RValue foundResult(const CDS_Grid::RFound& f, EFound what)
{
    switch (what) {
    case EFound::EXISTS: return RESULT_YESNO(f.found);
    case EFound::X: return real(f.x);
    case EFound::Y: return real(f.y);
    }
    // Reached only by a value outside the three enumerators; it keeps every path returning
    // something.
    return RValue();
}
// Each call runs the whole search again and keeps one part of it. A script that asks for exists, x
// and y of the same value therefore searches three times, and a change to the grid in between can
// make the answers disagree.
RValue regionFind(EFound what, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    return foundResult(
        g->VALUE_FIND(ARG_INT(a[1].VAL), ARG_INT(a[2].VAL), ARG_INT(a[3].VAL), ARG_INT(a[4].VAL), a[5]), what);
}
// Same scheme as regionFind, with the disk's three numbers left as doubles and the value sought in
// a[4] instead of a[5].
RValue diskFind(EFound what, RValue* a)
{
    DS_GET(THEGRIDS, 0, g);
    return foundResult(g->VALUE_DISK_FIND(a[1].VAL, a[2].VAL, a[3].VAL, a[4]), what);
}
RValue F_DSGRIDVALUEEXISTS(DS_ARGS) { return regionFind(EFound::EXISTS, a); }
RValue F_DSGRIDVALUEX(DS_ARGS) { return regionFind(EFound::X, a); }
RValue F_DSGRIDVALUEY(DS_ARGS) { return regionFind(EFound::Y, a); }
RValue F_DSGRIDVALUEDISKEXISTS(DS_ARGS) { return diskFind(EFound::EXISTS, a); }
RValue F_DSGRIDVALUEDISKX(DS_ARGS) { return diskFind(EFound::X, a); }
RValue F_DSGRIDVALUEDISKY(DS_ARGS) { return diskFind(EFound::Y, a); }

DS_ACTION(DSGRIDSHUFFLE, THEGRIDS, s->SHUFFLE())

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"ds_stack_create", F_DSSTACKCREATE},
    {"ds_queue_create", F_DSQUEUECREATE},
    {"ds_list_create", F_DSLISTCREATE},
    {"ds_map_create", F_DSMAPCREATE},
    {"ds_priority_create", F_DSPRIORITYCREATE},
    {"ds_stack_destroy", F_DSSTACKDESTROY},
    {"ds_queue_destroy", F_DSQUEUEDESTROY},
    {"ds_list_destroy", F_DSLISTDESTROY},
    {"ds_map_destroy", F_DSMAPDESTROY},
    {"ds_priority_destroy", F_DSPRIORITYDESTROY},
    {"ds_grid_destroy", F_DSGRIDDESTROY},
    {"ds_stack_clear", F_DSSTACKCLEAR},
    {"ds_queue_clear", F_DSQUEUECLEAR},
    {"ds_list_clear", F_DSLISTCLEAR},
    {"ds_map_clear", F_DSMAPCLEAR},
    {"ds_priority_clear", F_DSPRIORITYCLEAR},
    {"ds_stack_copy", F_DSSTACKCOPY},
    {"ds_queue_copy", F_DSQUEUECOPY},
    {"ds_list_copy", F_DSLISTCOPY},
    {"ds_map_copy", F_DSMAPCOPY},
    {"ds_priority_copy", F_DSPRIORITYCOPY},
    {"ds_grid_copy", F_DSGRIDCOPY},
    {"ds_stack_size", F_DSSTACKSIZE},
    {"ds_queue_size", F_DSQUEUESIZE},
    {"ds_list_size", F_DSLISTSIZE},
    {"ds_map_size", F_DSMAPSIZE},
    {"ds_priority_size", F_DSPRIORITYSIZE},
    {"ds_stack_empty", F_DSSTACKEMPTY},
    {"ds_queue_empty", F_DSQUEUEEMPTY},
    {"ds_list_empty", F_DSLISTEMPTY},
    {"ds_map_empty", F_DSMAPEMPTY},
    {"ds_priority_empty", F_DSPRIORITYEMPTY},
    {"ds_stack_write", F_DSSTACKWRITE},
    {"ds_queue_write", F_DSQUEUEWRITE},
    {"ds_list_write", F_DSLISTWRITE},
    {"ds_map_write", F_DSMAPWRITE},
    {"ds_priority_write", F_DSPRIORITYWRITE},
    {"ds_grid_write", F_DSGRIDWRITE},
    {"ds_stack_read", F_DSSTACKREAD},
    {"ds_queue_read", F_DSQUEUEREAD},
    {"ds_list_read", F_DSLISTREAD},
    {"ds_map_read", F_DSMAPREAD},
    {"ds_priority_read", F_DSPRIORITYREAD},
    {"ds_grid_read", F_DSGRIDREAD},
    {"ds_set_precision", F_DSSETPRECISION},
    {"ds_stack_push", F_DSSTACKPUSH},
    {"ds_stack_pop", F_DSSTACKPOP},
    {"ds_stack_top", F_DSSTACKTOP},
    {"ds_queue_enqueue", F_DSQUEUEENQUEUE},
    {"ds_queue_dequeue", F_DSQUEUEDEQUEUE},
    {"ds_queue_head", F_DSQUEUEHEAD},
    {"ds_queue_tail", F_DSQUEUETAIL},
    {"ds_list_add", F_DSLISTADD},
    {"ds_list_insert", F_DSLISTINSERT},
    {"ds_list_replace", F_DSLISTREPLACE},
    {"ds_list_delete", F_DSLISTDELETE},
    {"ds_list_find_index", F_DSLISTFINDINDEX},
    {"ds_list_find_value", F_DSLISTFINDVALUE},
    {"ds_list_sort", F_DSLISTSORT},
    {"ds_list_shuffle", F_DSLISTSHUFFLE},
    {"ds_map_add", F_DSMAPADD},
    {"ds_map_replace", F_DSMAPREPLACE},
    {"ds_map_delete", F_DSMAPDELETE},
    {"ds_map_exists", F_DSMAPEXISTS},
    {"ds_map_find_value", F_DSMAPFINDVALUE},
    {"ds_map_find_previous", F_DSMAPFINDPREVIOUS},
    {"ds_map_find_next", F_DSMAPFINDNEXT},
    {"ds_map_find_first", F_DSMAPFINDFIRST},
    {"ds_map_find_last", F_DSMAPFINDLAST},
    {"ds_priority_add", F_DSPRIORITYADD},
    {"ds_priority_change_priority", F_DSPRIORITYCHANGEPRIORITY},
    {"ds_priority_find_priority", F_DSPRIORITYFINDPRIORITY},
    {"ds_priority_delete_value", F_DSPRIORITYDELETEVALUE},
    {"ds_priority_delete_min", F_DSPRIORITYDELETEMIN},
    {"ds_priority_find_min", F_DSPRIORITYFINDMIN},
    {"ds_priority_delete_max", F_DSPRIORITYDELETEMAX},
    {"ds_priority_find_max", F_DSPRIORITYFINDMAX},
    {"ds_grid_create", F_DSGRIDCREATE},
    {"ds_grid_resize", F_DSGRIDRESIZE},
    {"ds_grid_width", F_DSGRIDWIDTH},
    {"ds_grid_height", F_DSGRIDHEIGHT},
    {"ds_grid_clear", F_DSGRIDCLEAR},
    {"ds_grid_set", F_DSGRIDSET},
    {"ds_grid_add", F_DSGRIDADD},
    {"ds_grid_multiply", F_DSGRIDMULTIPLY},
    {"ds_grid_set_region", F_DSGRIDSETREGION},
    {"ds_grid_add_region", F_DSGRIDADDREGION},
    {"ds_grid_multiply_region", F_DSGRIDMULTIPLYREGION},
    {"ds_grid_set_disk", F_DSGRIDSETDISK},
    {"ds_grid_add_disk", F_DSGRIDADDDISK},
    {"ds_grid_multiply_disk", F_DSGRIDMULTIPLYDISK},
    {"ds_grid_set_grid_region", F_DSGRIDSETGRIDREGION},
    {"ds_grid_add_grid_region", F_DSGRIDADDGRIDREGION},
    {"ds_grid_multiply_grid_region", F_DSGRIDMULTIPLYGRIDREGION},
    {"ds_grid_get", F_DSGRIDGET},
    {"ds_grid_get_sum", F_DSGRIDGETSUM},
    {"ds_grid_get_max", F_DSGRIDGETMAX},
    {"ds_grid_get_min", F_DSGRIDGETMIN},
    {"ds_grid_get_mean", F_DSGRIDGETMEAN},
    {"ds_grid_get_disk_sum", F_DSGRIDGETDISKSUM},
    {"ds_grid_get_disk_max", F_DSGRIDGETDISKMAX},
    {"ds_grid_get_disk_min", F_DSGRIDGETDISKMIN},
    {"ds_grid_get_disk_mean", F_DSGRIDGETDISKMEAN},
    {"ds_grid_value_exists", F_DSGRIDVALUEEXISTS},
    {"ds_grid_value_x", F_DSGRIDVALUEX},
    {"ds_grid_value_y", F_DSGRIDVALUEY},
    {"ds_grid_value_disk_exists", F_DSGRIDVALUEDISKEXISTS},
    {"ds_grid_value_disk_x", F_DSGRIDVALUEDISKX},
    {"ds_grid_value_disk_y", F_DSGRIDVALUEDISKY},
    {"ds_grid_shuffle", F_DSGRIDSHUFFLE},
};
// Checks the order while compiling, so a misplaced entry stops the build. The order is not by
// kind: ds_grid_destroy stands among the other destroy entries, but ds_grid_create comes only
// after the priority queue entries.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span points into the constant array itself, which lives as long as the program, so callers
// may keep it without copying.
std::span<const RBuiltinHandler> DS_FUNCTIONS() { return kFunctions; }

// After this, ids from before are invalid and the first structure of each kind gets id 0 again.
void DS_RESET()
{
    THESTACKS.RESET();
    THEQUEUES.RESET();
    THELISTS.RESET();
    THEMAPS.RESET();
    THEPRIO.RESET();
    THEGRIDS.RESET();
    // The precision lives outside the tables, so their RESET does not touch it; without this line
    // a value set by ds_set_precision would carry over into the next run.
    THEPREC = 1e-8;
}

}  // namespace quon
