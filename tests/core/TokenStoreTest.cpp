/*
 * Saves tokens through small components and loads them again, for three kinds of store: an INI
 * file, the registry, kept here as a file below XDG_CONFIG_HOME, and a database table. The tests
 * cover the written format, the separation of sections, writers in several threads and processes,
 * writers killed at work, and the errors that saving raises.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "kalvern/core/auth/Scrambling.h"
#include "kalvern/platform/stores/SQLiteDataSet.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

struct TUser : TExposed<TVOVizodBase> {
  explicit TUser(const TPersistTokens& store, const std::string& access = {}, TComponent* owner = nullptr)
      : TExposed(owner) {
    PersistTokens = store;
    FToken_Access = access;
  }
  std::string GetExtraData() const override { return Extra; }
  void SetExtraData(const std::string& Value) override { Extra = Value; }

  std::string Extra;
};

// Reads with a new component, so the result can only come from the store; it is empty when nothing
// was found.
std::string Loaded(const TPersistTokens& store) {
  TUser user(store);
  user.LoadTokens();
  return user.FToken_Access;
}

unsigned Permissions(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 0777;
}

class TokenStore : public testing::Test {
 protected:
  TokenStore() { setenv("XDG_CONFIG_HOME", Folder.Path().c_str(), 1); }
  TPersistTokens Ini(const std::string& section) const { return {plIniFile, section, Folder.Path("tokens.ini")}; }

  TScratchFolder Folder;
};

TEST_F(TokenStore, KeepsTheStoredFormat) {
  Folder.Write("tokens.ini", "[other]\nkept=1\n");
  TUser user(Ini("me"), "a");
  user.FToken_Refresh = "ab";
  user.Extra = "tökens";
  user.SaveTokens();
  EXPECT_THAT(Folder.Read("tokens.ini"),
              testing::AllOf(HasSubstr("[other]\nkept=1\n"),
                             HasSubstr("[me]\nACCESS_TOKEN=qA\nAUTH_TOKEN=\nACCESS_TOKEN_SECRET=\nAUTH_TOKEN_SECRET="
                                       "\nREFRESH_TOKEN=qYH\nEXTRA_DATA=/YuSbZbkdC\n")));
  EXPECT_EQ(Permissions(Folder.Path("tokens.ini")), 0600U);

  TUser again(Ini("me"));
  // An empty entry in the store has to clear this, not leave it.
  again.FToken_Auth = "stale";
  again.LoadTokens();
  EXPECT_THAT((TLines{again.FToken_Access, again.FToken_Auth, again.FToken_Refresh, again.Extra}),
              ElementsAre("a", "", "ab", "tökens"));
}

TEST_F(TokenStore, MovesTokensAsOneText) {
  TUser user({});
  user.SetTokensAsString("/vS0T/vW");
  EXPECT_EQ(user.FToken_Access + '|' + user.FToken_Refresh, "a|r");
  EXPECT_EQ(user.TokensAsString(), "/vS0T/vW");
  // Two parts joined by & are the access and the refresh token; the auth token becomes empty.
  user.SetTokensAsString(ScrambleToken("x&y", TokenScrambling.TextKey));
  EXPECT_EQ(user.FToken_Access + '|' + user.FToken_Auth + '|' + user.FToken_Refresh, "x||y");
}

TEST_F(TokenStore, GivesEveryNameASectionOfItsOwn) {
  // A store without a section name saves nothing, so not even the file appears.
  TUser(Ini(""), "x").SaveTokens();
  EXPECT_THAT(Folder.Names(), IsEmpty());

  const TLines names = {"bob",    "Bob",      " bob", "bob]", "x]\n[bob", "bob%5D", std::string("bob\0", 4),
                        "a\\bob", "../../bob"};
  // Key Software\App\a with name bob spells the same path as key Software\App with name a\bob
  // below, yet the two must stay apart.
  std::vector<TPersistTokens> stores = {{plRegistry, "bob", "Software\\App\\a"}, {plRegistry, "bob", "../../outside"}};
  for (const auto& name : names) stores.insert(stores.end(), {Ini(name), {plRegistry, name, "Software\\App"}});
  // Every store is written before one is read, each with its own number, so two that shared a
  // section would show the later number in the earlier one.
  for (int number = 0; const auto& store : stores) TUser(store, std::to_string(++number)).SaveTokens();
  for (int number = 0; const auto& store : stores) EXPECT_EQ(Loaded(store), std::to_string(++number)) << store.Section;
  EXPECT_THAT(Folder.Names(), ElementsAre("kalvern", "tokens.ini"));

  TVOVizodBase::SetIEEmulation();
  EXPECT_THAT(Folder.Read("kalvern/registry.ini"), HasSubstr("FEATURE_BROWSER_EMULATION]\ncore_test=11000"));
}

TEST_F(TokenStore, LosesNothingToOtherWriters) {
  const auto write = [&](int writer) {
    for (int i = 0; i < 10; ++i) TUser(Ini(std::to_string(writer * 10 + i)), "token").SaveTokens();
  };
  // Forked before the threads start, as the child could otherwise inherit a lock that one of them
  // holds.
  const pid_t child = fork();
  if (child == 0) {
    write(0);
    // Ends the child at once, so that it neither runs the remaining tests nor destroys its copy of
    // the fixture.
    _exit(0);
  }
  { const std::jthread first(write, 1), second(write, 2), third(write, 3); }
  waitpid(child, nullptr, 0);
  for (int section = 0; section < 40; ++section) EXPECT_EQ(Loaded(Ini(std::to_string(section))), "token") << section;
}

TEST_F(TokenStore, StaysWholeWhenAWriterIsKilled) {
  const std::string token(20'000, 't');
  TUser user(Ini("me"), token);
  user.SaveTokens();
  for (int delay = 0; delay < 10; ++delay) {
    const pid_t child = fork();
    while (child == 0) user.SaveTokens();
    // A delay from 0 to 9 ms moves the kill to different points of the saving.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Compared as a bool, so that a failure does not print 20,000 characters.
    ASSERT_TRUE(Loaded(Ini("me")) == token);
  }
}

TEST_F(TokenStore, LeavesNoPartialFileWhenAWriterIsKilled) {
  TUser user(Ini("me"), std::string(20'000, 't'));
  for (int kills = 0; kills < 60; ++kills) {
    const pid_t child = fork();
    while (child == 0) user.SaveTokens();
    std::this_thread::sleep_for(std::chrono::microseconds(150 * kills));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  // Where a file system cannot make a file without a name, the next writer removes what a killed one left.
  Folder.Write(".tokens.ini.0123456789ABCDEF.part", "left by a writer that was killed");
  Folder.Write(".other.ini.0123456789ABCDEF.part", "another file's");
  // This save removes the leftover of its own file and must spare the one that belongs to
  // other.ini.
  user.SaveTokens();
  EXPECT_THAT(Folder.Names(), ElementsAre(".other.ini.0123456789ABCDEF.part", "tokens.ini"));
}

TEST_F(TokenStore, SaysWhyAFileCannotHoldTheTokens) {
  const auto missing = Folder.Path("missing/tokens.ini"), folder = Folder.Path("folder");
  Folder.Write("folder/kept", "");
  Folder.Write("config/kalvern", "a file where the registry's folder belongs");
  const struct {
    TPersistTokens Store;
    std::string Saving;
  } rows[] = {
      {{plIniFile, "me", missing}, "Cannot create file \"" + missing + "\". No such file or directory"},
      {{plIniFile, "me", folder}, "Cannot create file \"" + folder + "\". Is a directory"},
      {{plIniFile, "me", "/dev/full"}, "Cannot write file \"/dev/full\". No space left on device"},
      {{plRegistry, "me", "Software\\App"},
       "Cannot create folder \"" + Folder.Path("config/kalvern/") + "\". File exists"},
  };
  // Moves the registry below config, where a plain file already has the name of the folder that
  // saving needs.
  setenv("XDG_CONFIG_HOME", Folder.Path("config").c_str(), 1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Store.Key);
    EXPECT_EQ(Thrown([&] { TUser(row.Store, "a").SaveTokens(); }), row.Saving);
    EXPECT_EQ(Thrown([&] { EXPECT_EQ(Loaded(row.Store), ""); }), "(nothing thrown)");  // nothing to read
  }
}

TEST_F(TokenStore, UsesTheFieldsThatADataSetHas) {
  TComponent form;
  TSQLiteDataSet table(Folder.Path("tokens.db"));
  table.ExecSQL(R"(CREATE TABLE "to""kens" (who TEXT PRIMARY KEY, access_token TEXT, EXTRA_DATA TEXT))");
  auto source = std::make_unique<TDataSource>(&form);
  source->SetDataSet(&table);
  const TPersistTokens store{.Location = plDatabase, .DataSource = source.get()};
  // The table is not open yet; saving then must pass without an exception.
  TUser(store, "closed").SaveTokens();

  // The second save for ann replaces the first, and the name full of quotes has to stay plain
  // data.
  for (const auto& [who, token] : {std::pair{"ann", "old"}, {"ann", "new"}, {"' OR ''='", "other"}}) {
    table.Open("to\"kens", "who", who);
    TUser(store, token).SaveTokens();
  }
  table.Open("to\"kens", "who", "ann");
  TUser user(store, "", &form);
  user.FToken_Refresh = "kept";
  user.Extra = "replaced";
  user.LoadTokens();
  // The table has no column for the refresh token, so that one stays; it has EXTRA_DATA, saved
  // empty, so Extra is overwritten.
  EXPECT_THAT((TLines{user.FToken_Access, user.FToken_Refresh, user.Extra}), ElementsAre("new", "kept", ""));
  EXPECT_EQ(Permissions(Folder.Path("tokens.db")), 0600U);
  EXPECT_THROW(table.Open("missing", "who", "ann"), Exception);

  source.reset();
  // A destroyed source has to vanish from the settings, or they would keep a dangling pointer.
  EXPECT_EQ(user.PersistTokens.DataSource, nullptr);
}

}  // namespace
}  // namespace kalvern::test
