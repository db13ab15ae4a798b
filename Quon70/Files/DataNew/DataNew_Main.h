// DataNew_Main.h: the game's included files, a counted list read from the game data file,
// exported when the game is prepared and removed when it ends.
#pragma once
#include <cstdint>
#include <string>

#include "DataNew/DataNew_Class.h"

namespace quon {

void DATAFILE_INIT();
bool DATAFILE_LOAD(common::CStream& stream);
std::int32_t DATAFILE_NUMBER();
std::int32_t DATAFILE_FIND(const std::string& name);
CDataFile* DATAFILE_DATA(std::int32_t index);
bool DATAFILE_PREPARE();
bool DATAFILE_REMOVE();

}  // namespace quon
