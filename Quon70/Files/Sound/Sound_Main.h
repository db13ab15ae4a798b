// Sound_Main.h: the registry of the game's sounds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Resource/Resource_Registry.h"
#include "Sound/Sound_Class.h"

namespace quon {

TRegistry<common::CSound>& SOUNDS();

void SOUND_INIT();
bool SOUND_LOAD(common::CStream& stream);
inline std::int32_t SOUND_NUMBER() { return SOUNDS().NUMBER(); }
inline bool SOUND_EXISTS(std::int32_t index) { return SOUNDS().EXISTS(index); }
inline std::string SOUND_NAME(std::int32_t index) { return SOUNDS().NAME(index); }
inline std::int32_t SOUND_FIND(std::string_view name) { return SOUNDS().FIND(name); }
inline common::CSound* SOUND_DATA(std::int32_t index) { return SOUNDS().DATA(index); }
// Appends a sound loaded from a file; its index, or -1 when the file cannot be loaded.
std::int32_t SOUND_ADD(const std::string& fileName, std::int32_t kind, bool preload);
bool SOUND_REPLACE(std::int32_t index, const std::string& fileName, std::int32_t kind, bool preload);
inline bool SOUND_DELETE(std::int32_t index) { return SOUNDS().DELETE(index); }
// Prepares every sound for playing; called once the audio manager exists.
bool SOUND_PREPARE();

}  // namespace quon
