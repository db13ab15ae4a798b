// Sound_Form_test.cpp: the sound window's rules without widgets: the bars' scales, the
// save dialog and the outside editor by extension, loading and saving the file, editing
// it in an outside program (waited for, read back, never through a shell), and closing.
#include "Forms/Sound/Sound_Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Sound/Sound_Mixer.h"
#include "Support/Support_File.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/Kept.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SoundFiles.h"

using namespace vorge;
using testing_support::Kept;

namespace {

// Drives CSoundProperties directly, with scripted answers for its dialogs and small shell scripts
// as outside editors, so loading, saving and editing run on real files.
class SoundForm : public testing_support::CEmptyResourceLists {
protected:
    // A sound of a small WAV file with the given extension.
    std::int32_t addSound(const std::string& extension)
    {
        const std::string file = scratch / ("beep" + extension);
        testing_support::writeFile(file, testing_support::makeWav(22050, 1, 16, 100));
        const std::int32_t id = SOUND_ADD();
        SOUND_SETNAME(id, "beep");
        SOUND_DATA(id)->LOADFROMFILE(file);
        // Loading may mark the list as changed; cleared, the flag shows only what the window does.
        SOUNDS.CHANGED = false;
        return id;
    }
    // An editor program: a script that runs BODY on its file, "$1".
    std::string editor(const std::string& body)
    {
        // A shell reading the path would run the part in $( ) and make the marker.
        const std::string path = scratch / "edit $(touch marker).sh";
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete on disk before anything runs it.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    // Lists what lies in the temporary folder, so a test can tell that the copy handed to an
    // editor was never made or has been removed.
    static std::vector<std::string> tempFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(common::TEMPDIR()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    common::CTempFolderScope temp;
    testing_support::CScratchFolder scratch;
    testing_support::CInFolder here;
    testing_support::CScopedDialogs dialogs;
    // EDITSOUND picks its program from the first three; a successful load writes the last. Held as
    // members, they span the whole test.
    Kept<std::string> wave{PREF_WAVEEDITOR}, midi{PREF_MIDIEDITOR}, mp3{PREF_MP3EDITOR}, folder{PREF_SOUNDDIR};
};

TEST_F(SoundForm, TheBarsShowVolumeAndPanAndStoreTheirPositions)
{
    const struct {
        double volume, pan;
        std::int32_t volumeAt, panAt;
    } cases[] = {{0.5, -0.5, 50, -25}, {1.0, 1.0, 100, 50}, {0.3, -1.0, 30, -50}, {0.755, 0.01, 76, 1}};
    // Values between two positions are rounded, halves away from zero: 0.755 * 100 = 75.5 gives
    // 76, and 0.01 * 50 = 0.5 gives 1, where rounding to even would give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(SOUND_VOLUMEPOSITION(c.volume), c.volumeAt) << c.volume;
        EXPECT_EQ(SOUND_PANPOSITION(c.pan), c.panAt) << c.pan;
    }
    const std::int32_t id = addSound(".wav");
    CSoundProperties window(id);
    EXPECT_TRUE(window.VOLUME(80));
    EXPECT_DOUBLE_EQ(SOUND_DATA(id)->S_VOLUME, 0.8);
    // The setter tells whether the value changed; setting the same position again returns false.
    EXPECT_FALSE(window.VOLUME(80));
    EXPECT_TRUE(window.PAN(-25));
    // The reverse of the scale above: -25 / 50 = -0.5.
    EXPECT_DOUBLE_EQ(SOUND_DATA(id)->S_PAN, -0.5);
    EXPECT_TRUE(window.ISCHANGED());
    EXPECT_TRUE(SOUNDS.CHANGED);
}

TEST_F(SoundForm, TheExtensionChoosesTheSaveFilterAndTheEditor)
{
    PREF_WAVEEDITOR = "/w";
    PREF_MIDIEDITOR = "/m";
    PREF_MP3EDITOR = "/p";
    const struct {
        const char* extension;
        const char* filter;
        const char* defaultExtension;
        // Case does not matter in the extension. An unknown or missing one saves through the
        // catch-all filter, gets no default extension and has no editor.
        const char* editor;
    } cases[] = {
        {".wav", "wave files|*.wav", "wav", "/w"}, {".WAV", "wave files|*.wav", "wav", "/w"},
        {".Mid", "midi files|*.mid", "mid", "/m"}, {".MP3", "mp3 files|*.mp3", "mp3", "/p"},
        {".ogg", "all files|*.*", "", ""},         {"", "all files|*.*", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const RSoundSaveFilter filter = SOUND_SAVEFILTER(c.extension);
        EXPECT_EQ(filter.filter, c.filter);
        EXPECT_EQ(filter.defaultExtension, c.defaultExtension);
        EXPECT_EQ(SOUND_EDITORFOR(c.extension), c.editor);
    }
}

TEST_F(SoundForm, LoadingTakesTheKindFromTheFileAndSavingWritesTheBytes)
{
    const std::int32_t id = addSound(".wav");
    const std::string song = scratch / "song.MP3";
    testing_support::writeFile(song, {1, 2, 3, 4});
    CSoundProperties window(id);
    // The scripted answer to the next file dialog; each dialog uses up one path.
    dialogs->paths = {song};
    EXPECT_TRUE(window.LOADSOUND());
    const CSound& sound = *SOUND_DATA(id);
    EXPECT_EQ(sound.S_ORIGNAME, "song.MP3");
    // The kind follows the extension, in capitals here: the sound began as a WAV and becomes a
    // media player sound.
    EXPECT_EQ(sound.S_KIND, common::SND_KIND_MMPLAYER);
    // Loading remembers the folder of the chosen file.
    EXPECT_EQ(PREF_SOUNDDIR, scratch.path());
    EXPECT_TRUE(window.ISCHANGED());
    EXPECT_EQ(dialogs->fileDialogs.back().filter, SOUND_OPENFILTER);

    const std::string copy = scratch / "copy.mp3";
    dialogs->paths = {copy};
    EXPECT_TRUE(window.SAVESOUND());
    // The save dialog takes its filter from the sound as it is now, so after loading an MP3 it no
    // longer offers wave files.
    EXPECT_EQ(dialogs->fileDialogs.back().filter, "mp3 files|*.mp3");
    EXPECT_EQ(dialogs->fileDialogs.back().defaultExtension, "mp3");
    std::ifstream in(copy, std::ios::binary);
    // The bytes hold no zero, so the string literal is the whole file and a lost or added byte
    // would show.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\1\2\3\4"));
    // A cancelled dialog loads nothing.
    EXPECT_FALSE(window.LOADSOUND());
}

TEST_F(SoundForm, WithoutAnEditorForTheKindNothingIsWritten)
{
    const struct {
        const char* extension;
        bool exists;
    } cases[] = {{".ogg", true}, {".wav", false}};
    // Two ways to have no usable editor: .ogg has none assigned, though the wave editor exists,
    // and .wav has one assigned whose file does not exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        // Forgets the dialogs of the case before, so the messages compared below belong to this
        // case alone.
        dialogs->calls.clear();
        const std::int32_t id = addSound(c.extension);
        PREF_WAVEEDITOR = c.exists ? editor("true") : scratch / "no such editor";
        CSoundProperties window(id);
        EXPECT_FALSE(window.EDITSOUND());
        EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{SOUND_NOEDITOR});
        // The editor is looked for before the sound is written out, so a refusal leaves no
        // temporary file.
        EXPECT_TRUE(tempFiles().empty());
        EXPECT_FALSE(window.ISCHANGED());
    }
    EXPECT_EQ(std::string(SOUND_NOEDITOR), "No valid external editor has been indicated for this type of sound. "
                                           "You can specify this editor in the Preferences.");
}

TEST_F(SoundForm, AnEditorThatRewritesTheFileMarksTheSoundChangedAndNoShellRunsIt)
{
    const std::int32_t id = addSound(".wav");
    CSound& sound = *SOUND_DATA(id);
    // Values other than those a fresh load leaves, so a read-back that reset them, as LOADSOUND
    // resets the kind, would be noticed.
    sound.S_VOLUME = 0.6;
    sound.S_KIND = common::SND_KIND_BACKGROUND;
    // Overwrites the file it is given with the word "edited". EDITSOUND returns only after the
    // program has ended and the file has been read back, so the result can be checked at once.
    PREF_WAVEEDITOR = editor("printf edited > \"$1\"");
    CSoundProperties window(id);
    EXPECT_TRUE(window.EDITSOUND());
    EXPECT_EQ(std::string(sound.S_SOUND->chars()), "edited");
    EXPECT_TRUE(window.ISCHANGED());
    EXPECT_TRUE(SOUNDS.CHANGED);
    // Only the bytes are new.
    EXPECT_DOUBLE_EQ(sound.S_VOLUME, 0.6);
    EXPECT_EQ(sound.S_KIND, common::SND_KIND_BACKGROUND);
    EXPECT_EQ(sound.S_ORIGNAME, "beep.wav");
    EXPECT_TRUE(tempFiles().empty());
    // The path is relative, as in the touch command of the editor's name: a shell expanding that
    // name would have left the file in the current folder.
    EXPECT_FALSE(std::filesystem::exists("marker"));
    EXPECT_TRUE(dialogs->messageTexts().empty());
}

TEST_F(SoundForm, AnEditorThatLeavesOrRemovesTheFile)
{
    const struct {
        const char* body;
        std::vector<std::string> messages;
    } cases[] = {{"true", {}}, {"rm \"$1\"", {SOUND_NOREADBACK}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        dialogs->calls.clear();
        const std::int32_t id = addSound(".wav");
        // A copy, not a reference, since the sound's own bytes are what might change.
        const std::vector<std::uint8_t> before = SOUND_DATA(id)->S_SOUND->bytes();
        PREF_WAVEEDITOR = editor(c.body);
        CSoundProperties window(id);
        EXPECT_FALSE(window.EDITSOUND());
        EXPECT_EQ(dialogs->messageTexts(), c.messages);
        EXPECT_EQ(SOUND_DATA(id)->S_SOUND->bytes(), before);
        EXPECT_FALSE(window.ISCHANGED());
    }
}

TEST_F(SoundForm, ClosingWithNoRestoresEverything)
{
    const std::int32_t id = addSound(".wav");
    const std::string song = scratch / "song.mid";
    testing_support::writeFile(song, {7, 7});
    {
        // Built before the edits, because answering No returns to the state the sound had when the
        // window was made. The inner block ends the window before the sound is checked.
        CSoundProperties window(id);
        window.NAMECHANGED("boom");
        dialogs->paths = {song};
        window.LOADSOUND();
        window.KIND(common::SND_KIND_3D);
        window.VOLUME(40);
        window.PAN(10);
        window.PRELOAD(false);
        // One answer for each CLOSEQUERY: Cancel refuses the closing and keeps the edits, so the
        // second question still asks about "boom"; No then restores and allows it.
        dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
        EXPECT_FALSE(window.CLOSEQUERY(false));
        EXPECT_TRUE(window.CLOSEQUERY(false));
    }
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to sound boom?", "Save the changes to sound boom?"}));
    const CSound& sound = *SOUND_DATA(id);
    EXPECT_EQ(SOUND_NAME(id), "beep");
    EXPECT_EQ(sound.S_ORIGNAME, "beep.wav");
    EXPECT_EQ(sound.S_KIND, common::SND_KIND_NORMAL);
    EXPECT_DOUBLE_EQ(sound.S_VOLUME, 1.0);
    EXPECT_DOUBLE_EQ(sound.S_PAN, 0.0);
    EXPECT_TRUE(sound.S_PRELOAD);
    // The loaded song had just 2 bytes, so a larger size means that the WAV data came back, not
    // only the fields.
    EXPECT_GT(sound.S_SOUND->size(), 2);
}

}  // namespace

// The editor opens its audio on the first sound played, not at its start: a sound read with
// the game, never made ready for the mixer, plays at the first press; the second press plays
// it again on the same device and mixer entry, opening nothing anew.
TEST_F(SoundForm, TheFirstPlayOpensTheAudioAndTheSecondPlaysOnIt)
{
    // Closes the audio before the test, whatever ran earlier, and again after it. The destructor
    // also runs when an ASSERT leaves early, and as the first local it goes last, after the
    // window.
    struct RAudioClosed {
        RAudioClosed() { common::SOUND_END(); }
        ~RAudioClosed() { common::SOUND_END(); }
    } closed;
    const std::int32_t id = addSound(".wav");
    CSound& sound = *SOUND_DATA(id);
    ASSERT_FALSE(common::G_AUDIOMANAGER);
    // -1 means that the sound has no mixer entry yet; the first PLAY gives it one.
    EXPECT_EQ(sound.S_SOUNDID, -1);
    CSoundProperties window(id);

    window.PLAY();
    ASSERT_TRUE(common::G_AUDIOMANAGER);
    // Device, mixer and entry are noted after the first play, to be compared after the second.
    const common::TSDLAudioManager* device = common::G_AUDIOMANAGER.get();
    const common::RMixer* mixer = common::MIXER_IFOPEN();
    ASSERT_NE(mixer, nullptr);
    const std::int32_t entry = sound.S_SOUNDID;
    EXPECT_GE(entry, 0);
    EXPECT_TRUE(sound.ISPLAYING());

    window.STOP();
    EXPECT_FALSE(sound.ISPLAYING());
    window.PLAY();
    EXPECT_EQ(common::G_AUDIOMANAGER.get(), device);
    EXPECT_EQ(common::MIXER_IFOPEN(), mixer);
    EXPECT_EQ(sound.S_SOUNDID, entry);
    EXPECT_TRUE(sound.ISPLAYING());
    EXPECT_TRUE(dialogs->messageTexts().empty());
    // Playing gives the sound a mixer entry, but that is no edit and must not lead to a question
    // on closing.
    EXPECT_FALSE(window.ISCHANGED());
}

// Where no device can be opened the window plays nothing and says why and what would give
// sound; the sound keeps its bytes and is no different after.
TEST_F(SoundForm, WithoutADevicePlayingSaysWhyNothingSounds)
{
    // The audio must be closed beforehand: with a device already open, PLAY would have no need to
    // open one and the driver name below would not matter.
    struct RAudioClosed {
        RAudioClosed() { common::SOUND_END(); }
        ~RAudioClosed() { common::SOUND_END(); }
    } closed;
    const std::int32_t id = addSound(".wav");
    CSound& sound = *SOUND_DATA(id);
    const std::vector<std::uint8_t> bytes = sound.S_SOUND->bytes();
    CSoundProperties window(id);
    {
        // SDL reads this variable when it starts its audio, and a name it does not know makes the
        // opening fail. The block limits the setting to this one PLAY.
        testing_support::CScopedEnv noDevice("SDL_AUDIODRIVER", "velmora_no_such_driver");
        window.PLAY();
    }
    EXPECT_FALSE(common::G_AUDIOMANAGER);
    EXPECT_FALSE(sound.ISPLAYING());
    const std::vector<std::string> shown = dialogs->messageTexts();
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    // Tests only the beginning; the rest of the text is the reason SDL gives, which may differ
    // between systems.
    EXPECT_EQ(shown.back().rfind("The sound cannot be played. The audio device could not be opened (Mix_OpenAudio : ", 0),
              0u)
        << shown.back();
    EXPECT_NE(shown.back().find("sound server"), std::string::npos) << shown.back();
    // Failing to play must neither lose the sound's data nor mark it as edited.
    EXPECT_EQ(sound.S_SOUND->bytes(), bytes);
    EXPECT_FALSE(window.ISCHANGED());
}
