/*
 * Checks the profile rules of TGameState and the helpers behind the profile screens. The first
 * group calls TrimSpaces, CreateProfile, DeleteProfile and SelectProfile directly on a state built
 * by WithProfiles. After each call it checks the used slots, ProfileIndex and PlayerName. The
 * second group builds ProfileForms, a bare tree of controls named the way the screen helpers look
 * them up. It passes that tree together with a state to the helpers and reads back the controls'
 * text, selection and enabled flags.
 */
#include "screens/Profiles.h"
#include "engine/GuiButton.h"
#include "engine/GuiEdit.h"
#include "engine/GuiLabel.h"
#include "engine/GuiListBox.h"
#include "screens/ProfileScreens.h"
#include "game/GameState.h"
#include <gtest/gtest.h>

namespace {

// Creates each name in order and fails the test if any creation is refused, then selects current
// as an index into names. For example, {"A", "B", "C"} with 1 gives PlayerName "B".
TGameState WithProfiles(std::initializer_list<const char*> names, int current) {
    TGameState s;
    for (const char* n : names) EXPECT_TRUE(CreateProfile(s, n));
    SelectProfile(s, current);
    return s;
}

// Only the first ProfileCount slots are compared, because Profiles has MaxProfiles slots and the
// ones past the count are expected to be empty.
std::vector<std::string> Used(const TGameState& s) {
    return {s.Profiles.begin(), s.Profiles.begin() + s.ProfileCount};
}

} // namespace

TEST(ProfilesTest, TrimmingTakesOnlySpacesOffTheEnds) {
    EXPECT_EQ(TrimSpaces("  Ann Lee  "), "Ann Lee");
    // Only spaces are trimmed, so a name padded with tabs comes back exactly as given.
    EXPECT_EQ(TrimSpaces("\tAnn\t"), "\tAnn\t");
    EXPECT_EQ(TrimSpaces("   "), "");
    TGameState s;
    ASSERT_TRUE(CreateProfile(s, "  Ann Lee  "));
    EXPECT_EQ(s.Profiles[0], "Ann Lee");
    // Creating a profile also makes it the current one, so PlayerName and ProfileIndex follow the
    // new slot.
    EXPECT_EQ(s.PlayerName, "Ann Lee");
    EXPECT_EQ(s.ProfileCount, 1);
    EXPECT_EQ(s.ProfileIndex, 0);
}

TEST(ProfilesTest, CreationRefusesBlankNamesAndAnEleventhProfile) {
    TGameState s;
    EXPECT_FALSE(CreateProfile(s, ""));
    EXPECT_FALSE(CreateProfile(s, "    "));
    EXPECT_EQ(s.ProfileCount, 0);
    // Each creation moves ProfileIndex to the new slot, so after ten creations it is 9.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(CreateProfile(s, "Same")); // duplicates are fine
    EXPECT_EQ(s.ProfileIndex, 9);
    // The refused eleventh creation leaves both the count and the current profile as they were.
    EXPECT_FALSE(CreateProfile(s, "Eleventh"));
    EXPECT_EQ(s.ProfileCount, 10);
    EXPECT_EQ(s.ProfileIndex, 9);
}

TEST(ProfilesTest, DeletionFollowsTheIndexRules) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> names;
        int current;
        std::vector<std::string> left;
        int index;
        std::string name;
    };
    // Each case lists the names, the index to delete, and what should remain: the names left, the
    // new index and the new player. Deleting "B" at index 1 of A, B, C, D moves C and D down, so
    // index 1 then names "C". Deleting the last entry steps the index back by one.
    const Case cases[] = {
        {"second of four: the rest move down", {"A", "B", "C", "D"}, 1, {"A", "C", "D"}, 1, "C"},
        {"the last: the one before it", {"A", "B", "C"}, 2, {"A", "B"}, 1, "B"},
        {"the first", {"A", "B"}, 0, {"B"}, 0, "B"},
        {"the only one", {"A"}, 0, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGameState s = WithProfiles(c.names, c.current);
        DeleteProfile(s);
        EXPECT_EQ(Used(s), c.left);
        EXPECT_EQ(s.ProfileIndex, c.index);
        EXPECT_EQ(s.PlayerName, c.name);
        // The slots freed by the shift must be emptied, not left holding the name that moved down.
        for (int i = s.ProfileCount; i < TGameState::MaxProfiles; ++i) EXPECT_EQ(s.Profiles[i], "");
    }
    TGameState none;
    DeleteProfile(none); // nothing to delete: nothing happens
    EXPECT_EQ(none.ProfileCount, 0);
}

TEST(ProfilesTest, SelectingOutsideTheListIsSafe) {
    TGameState s = WithProfiles({"A", "B", "C"}, 1);
    SelectProfile(s, -1); // a list with no selection keeps the current profile
    EXPECT_EQ(s.ProfileIndex, 1);
    EXPECT_EQ(s.PlayerName, "B");
    // Index 7 lies past the three profiles, so the current player stays "B".
    SelectProfile(s, 7);
    EXPECT_EQ(s.PlayerName, "B");
    SelectProfile(s, 2);
    EXPECT_EQ(s.PlayerName, "C");

    TGameState empty;
    empty.ProfileIndex = 4; // as a damaged state might have it
    SelectProfile(empty, -1);
    // With no profiles the index is brought back to 0 and the name cleared, whatever the index
    // held before.
    EXPECT_EQ(empty.ProfileIndex, 0);
    EXPECT_EQ(empty.PlayerName, "");
}

namespace {

// The controls of the profile screens, as the form file gives them.
struct ProfileForms {
    // root is declared first, so it is built before the children that take its address. Each child
    // carries the name the screen helpers search for.
    TGuiControl root{nullptr};
    TGuiEdit* edit = new TGuiEdit(&root);
    TGuiButton* create = new TGuiButton(&root);
    TGuiListBox* players = new TGuiListBox(&root);
    TGuiButton* back = new TGuiButton(&root);
    TGuiButton* remove = new TGuiButton(&root);
    TGuiButton* add = new TGuiButton(&root);
    TGuiLabel* deleteName = new TGuiLabel(&root);
    TGuiLabel* hello = new TGuiLabel(&root);
    ProfileForms() {
        edit->Name = "edit_name";
        create->Name = "b_create_create";
        players->Name = "players";
        back->Name = "b_change_back";
        remove->Name = "b_change_delete";
        add->Name = "b_change_create";
        deleteName->Name = "delete_name";
        hello->Name = "hello";
    }
};

} // namespace

TEST(ProfileScreensTest, NameScreenEnablesCreateOnlyForARealName) {
    ProfileForms f;
    f.edit->SetText("old");
    // Entering the screen clears whatever the edit held and gives it the focus.
    EnterNameScreen(f.root, "edit_name");
    EXPECT_EQ(f.edit->Text(), "");
    EXPECT_TRUE(f.edit->IsFocused());
    // Create is enabled only when something is left after trimming, so " a " counts while "   "
    // does not.
    for (auto [typed, named] : {std::pair{"", false}, {"   ", false}, {" a ", true}}) {
        f.edit->SetText(typed);
        EXPECT_EQ(UpdateNameScreen(f.root, "edit_name", "b_create_create"), named) << typed;
        EXPECT_EQ(f.create->Enabled(), named) << typed;
        EXPECT_EQ(f.edit->Text(), typed); // the edit itself keeps what was typed
    }
    TGameState s;
    f.edit->SetText("  Bo  ");
    // The name is trimmed when the profile is made, even though the edit still shows the spaces.
    EXPECT_TRUE(CreateProfileFromEdit(f.root, s, "edit_name"));
    EXPECT_EQ(s.PlayerName, "Bo");
    GreetPlayer(f.root, s);
    EXPECT_EQ(f.hello->Text(), "Hello, Bo!");
}

TEST(ProfileScreensTest, ChoosePlayerListAndButtons) {
    ProfileForms f;
    TGameState s = WithProfiles({"A", "B", "C"}, 1);
    FillPlayerList(f.root, s);
    EXPECT_EQ(f.players->Items, (std::vector<std::string>{"A", "B", "C"}));
    // The list's selection starts at the current ProfileIndex.
    EXPECT_EQ(f.players->ItemIndex(), 1);
    EXPECT_TRUE(f.back->Enabled() && f.remove->Enabled() && f.add->Enabled());

    f.players->SetItemIndex(2);
    // The list's selection, not ProfileIndex, decides which player is taken.
    TakeChosenPlayer(f.root, s);
    EXPECT_EQ(s.PlayerName, "C");
    ShowDeleteName(f.root, s);
    EXPECT_EQ(f.deleteName->Text(), "C");

    // The only profile deleted: only create is offered, and leaving keeps a safe state.
    TGameState one = WithProfiles({"A"}, 0);
    DeleteProfile(one);
    // After the only profile is deleted the list is empty, so back and delete are disabled and
    // only add stays enabled.
    FillPlayerList(f.root, one);
    EXPECT_TRUE(f.players->Items.empty());
    EXPECT_FALSE(f.back->Enabled());
    EXPECT_FALSE(f.remove->Enabled());
    EXPECT_TRUE(f.add->Enabled());
    // Taking a player from an empty list leaves index 0 and an empty name.
    TakeChosenPlayer(f.root, one);
    EXPECT_EQ(one.ProfileIndex, 0);
    EXPECT_EQ(one.PlayerName, "");

    TGameState full;
    // Ten profiles fill every slot, so add is disabled.
    for (int i = 0; i < 10; ++i) CreateProfile(full, "P" + std::to_string(i));
    FillPlayerList(f.root, full);
    EXPECT_FALSE(f.add->Enabled());
}
