// The game keeps to the folder it is given: two games in one process, each in its own folder,
// read and write only their own files, whatever the process's current folder is.
#include "screens/SettingsFile.h"
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Two runners in one process, each on its own folder; only the first folder holds console.ini.
TEST(GameFolderPlayTest, TwoGamesInOneProcessKeepTheirFilesApart) {
    TGameFolder first("folder-a"), second("folder-b");
    first.Write("console.ini", "");
    // A settings file already in the current folder is noted, so the last check runs only when
    // this test alone could have made it.
    const bool strayBefore = fs::exists(fs::current_path() / SettingsFileName);

    TGameRunner a(first.Path(), 1, false), b(second.Path(), 2, false);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    EXPECT_TRUE(a.Form().ConsoleEnabled) << "its folder has the switch file";
    EXPECT_FALSE(b.Form().ConsoleEnabled) << "the other game's switch file is not its own";

    // The two games run in turns of 40 frames, five times over.
    for (int i = 0; i < 5; ++i) {
        a.RunFrames(40);
        b.RunFrames(40);
    }
    struct Player {
        TGameRunner& runner;
        const char* name;
    };
    for (const Player& p : {Player{a, "Ada"}, Player{b, "Bo"}}) {
        TGameState& s = p.runner.Form().Game;
        s.Profiles[0] = p.name;
        s.ProfileCount = 1;
        // The save hook must be set; it is called directly once a profile is put in place.
        ASSERT_TRUE(p.runner.Form().Hooks.SaveSettings);
        p.runner.Form().Hooks.SaveSettings();
    }

    for (const auto& [folder, name] : {std::pair{first.Path(), "Ada"}, {second.Path(), "Bo"}}) {
        // A fresh state reads each folder's settings file back, and each file must hold only its
        // own player's name.
        TGameState read;
        EXPECT_EQ(LoadSettings(read, (folder / SettingsFileName).string()), TSettingsLoad::Loaded)
            << folder;
        EXPECT_EQ(read.ProfileCount, 1) << folder;
        EXPECT_EQ(read.Profiles[0], name) << folder;
    }
    if (!strayBefore)
        EXPECT_FALSE(fs::exists(fs::current_path() / SettingsFileName))
            << "nothing is written to the process's current folder";
}
