// Sound_Form.cpp: the sound window's handlers.
#include "Forms/Sound/Sound_Form.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "SDL/SDL_Logger.h"
#include "Sound/Sound_Class.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// A program the editor can start: a file that may be run.
bool runnable(const std::string& program)
{
    std::error_code error;
    return !program.empty() && std::filesystem::is_regular_file(program, error) && ::access(program.c_str(), X_OK) == 0;
}

}  // namespace

std::int32_t SOUND_VOLUMEPOSITION(double volume)
{
    return std::int32_t(std::lround(100.0 * volume));
}

std::int32_t SOUND_PANPOSITION(double pan)
{
    return std::int32_t(std::lround(50.0 * pan));
}

RSoundSaveFilter SOUND_SAVEFILTER(std::string_view extension)
{
    const std::string ext = lowerCase(extension);
    if (ext == ".wav") return {"wave files|*.wav", "wav"};
    if (ext == ".mid") return {"midi files|*.mid", "mid"};
    if (ext == ".mp3") return {"mp3 files|*.mp3", "mp3"};
    return {"all files|*.*", ""};
}

std::string SOUND_EDITORFOR(std::string_view extension)
{
    const std::string ext = lowerCase(extension);
    if (ext == ".wav") return PREF_PROGRAM(PREF_WAVEEDITOR);
    if (ext == ".mid") return PREF_PROGRAM(PREF_MIDIEDITOR);
    if (ext == ".mp3") return PREF_PROGRAM(PREF_MP3EDITOR);
    return "";
}

bool SOUND_RUNEDITOR(const std::string& program, const std::string& file)
{
    // The program and the file are two arguments: no shell reads either.
    return common::FILE_SHELLEXECUTE(program, file, "", true);
}

CSoundProperties::CSoundProperties(std::int32_t index)
    : THESOUND(SOUND_DATA(index)), INDEX(index), keeper(SOUNDS, index)
{
}

CSoundProperties::~CSoundProperties()
{
    STOP();
}

bool CSoundProperties::NAMECHANGED(std::string_view text)
{
    if (!THESOUND || text == SOUND_NAME(INDEX)) return false;
    SOUND_SETNAME(INDEX, text);
    change();
    return true;
}

bool CSoundProperties::LOADSOUND()
{
    if (!THESOUND) return false;
    STOP();
    const std::string path = common::DIALOGS().openFile({"", DIALOG_STARTFOLDER(PREF_SOUNDDIR), "", SOUND_OPENFILTER});
    if (path.empty()) return false;
    PREF_SOUNDDIR = DIALOG_FOLDEROF(path);
    // A file that does not load leaves the sound as the load leaves it.
    THESOUND->LOADFROMFILE(path);
    change();
    CHANGES().TELL(KIND_SOUND, INDEX, TChange::Contents);
    return true;
}

bool CSoundProperties::SAVESOUND()
{
    if (!THESOUND || !THESOUND->S_SOUND) return false;
    const RSoundSaveFilter filter = SOUND_SAVEFILTER(THESOUND->S_EXTENSION);
    const std::string path = common::DIALOGS().saveFile(
        {"", DIALOG_STARTFOLDER(PREF_SOUNDDIR), THESOUND->S_ORIGNAME, filter.filter, filter.defaultExtension});
    if (path.empty()) return false;
    // An existing file is replaced whole or kept as it was.
    if (const common::RFileWrite written = common::FILE_REPLACE(path, THESOUND->S_SOUND->chars()); !written) {
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Failed to save the file", written), common::TDialogKind::Error);
        return false;
    }
    return true;
}

void CSoundProperties::PLAY()
{
    if (!THESOUND) return;
    // The editor opens its audio on the first sound played. Where nothing can sound (no
    // mixer library, no device) the window says why and what would give sound.
    std::string why;
    if (!common::SOUND_OPEN(why)) {
        const std::string text = "The sound cannot be played. " + why;
        common::LOGWARNING(text, "TSoundForm.Play");
        common::SHOWMESSAGE(text, common::TDialogKind::Error);
        return;
    }
    // A sound read with the game, or whose kind changed, is made ready for the mixer now.
    THESOUND->GETSOUNDID();
    THESOUND->STOP();
    THESOUND->PLAY(-1);
}

void CSoundProperties::STOP()
{
    // The window may outlive its sound by a moment (it goes after its events are done):
    // the sound is looked up again.
    if (CSound* sound = SOUND_DATA(INDEX); sound && sound == THESOUND) sound->STOP();
}

bool CSoundProperties::KIND(std::int32_t kind)
{
    if (!THESOUND || kind == THESOUND->S_KIND) return false;
    THESOUND->STOP();
    THESOUND->DISCARD();
    THESOUND->S_KIND = kind;
    change();
    CHANGES().TELL(KIND_SOUND, INDEX, TChange::Contents);
    return true;
}

bool CSoundProperties::PRELOAD(bool on)
{
    if (!THESOUND || on == THESOUND->S_PRELOAD) return false;
    THESOUND->S_PRELOAD = on;
    change();
    return true;
}

bool CSoundProperties::VOLUME(std::int32_t position)
{
    const double volume = SOUND_POSITIONVOLUME(position);
    if (!THESOUND || volume == THESOUND->S_VOLUME) return false;
    THESOUND->S_VOLUME = volume;
    change();
    return true;
}

bool CSoundProperties::PAN(std::int32_t position)
{
    const double pan = SOUND_POSITIONPAN(position);
    if (!THESOUND || pan == THESOUND->S_PAN) return false;
    THESOUND->S_PAN = pan;
    change();
    return true;
}

bool CSoundProperties::EDITSOUND(const TSoundEditorRun& run)
{
    if (!THESOUND) return false;
    STOP();
    const std::string program = SOUND_EDITORFOR(THESOUND->S_EXTENSION);
    if (!runnable(program)) {
        common::SHOWMESSAGE(SOUND_NOEDITOR, common::TDialogKind::Error);
        return false;
    }
    const std::string file = common::FILE_TEMPFILE(THESOUND->S_EXTENSION);
    if (!THESOUND->SAVETOFILE(file)) {
        common::SHOWMESSAGE(SOUND_NOREADBACK, common::TDialogKind::Error);
        return false;
    }
    // The editor is waited for, so the file is read back once the user is done with it.
    run(program, file);
    auto edited = std::make_unique<common::CStream>();
    if (!edited->loadFromFile(file)) {
        common::SHOWMESSAGE(SOUND_NOREADBACK, common::TDialogKind::Error);
        return false;
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (edited->bytes() == THESOUND->S_SOUND->bytes()) return false;
    // Only the bytes are new: the name, kind, volume, pan and file name stay.
    THESOUND->DISCARD();
    THESOUND->S_SOUND = std::move(edited);
    THESOUND->PREPARE();
    change();
    return true;
}

bool CSoundProperties::CLOSEQUERY(bool closedWithOk)
{
    STOP();
    return keeper.CLOSEQUERY(closedWithOk);
}

}  // namespace vorge
