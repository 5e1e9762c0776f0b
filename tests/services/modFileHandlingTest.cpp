// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Components.h"
#include "outlook/modOutlookCode.h"
#include "platform/runtime/TextEncoding.h"
#include "services/modErroHandling.h"
#include "services/modFileHandling.h"
#include "services/modScriptingDic.h"
#include "services/printing/Printing.h"
#include "services/scripting/FileSystemObject.h"
#include "services/scripting/Shell.h"
#include "tests/support/FakeOutlook.h"
#include "tests/support/ProgramTest.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EndStatus;

// Writes the bytes exactly as given, in binary mode so no newline translation happens; the
// temporary stream is flushed and closed at the end of the statement, before any later line reads
// the file back.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture adds only a helper; `desktop` and its doubles come from ProgramTest, and the tests
// below write below the temporary folder those doubles provide.
class FileServices : public testsupport::ProgramTest {
  protected:
    // The temporary folder as a string, so expected paths can be built by plain concatenation with
    // "/name".
    std::string Temp() { return desktop.paths->temp.string(); }
};

// fncSaveTextFile takes the name by reference and writes back the path it used. An empty name gets
// a generated .txt file in the temporary folder, a bare name with the temp flag set lands in the
// temporary folder, and a full path is used as it stands.
TEST_F(FileServices, SavesWhereTheCallerSays) {
    struct Case {
        std::string name;
        bool temp;
        std::function<void(const std::string& path)> check;
    };
    std::string full = Temp() + "/list.txt";
    const Case cases[] = {
        {"", false,
         [&](const std::string& path) {
             // Empty-name case: the generated file must sit directly in the temporary folder, end
             // in ".txt" and hold no ".tmp" anywhere, so the temporary-style name it started from
             // has been renamed.
             EXPECT_EQ(fs::path(path).parent_path(), desktop.paths->temp);
             EXPECT_TRUE(path.ends_with(".txt")) << path;
             EXPECT_EQ(path.find(".tmp"), std::string::npos);
         }},
        {"OWCPrint.htm", true,
         [&](const std::string& path) { EXPECT_EQ(path, Temp() + "/OWCPrint.htm"); }},
        {full, false, [&](const std::string& path) { EXPECT_EQ(path, full); }},
    };
    // A file already exists under the fixed name, so the second case checks that saving replaces
    // it instead of failing or choosing another name; reading back "text" shows the old content is
    // gone.
    Write(desktop.paths->temp / "OWCPrint.htm", "older page");
    for (const auto& c : cases) {
        // A copy, because the name is an in-out argument and the case table is const.
        std::string name = c.name;
        std::string path = modFileHandling::fncSaveTextFile(name, "text", c.temp);
        EXPECT_EQ(name, path);
        c.check(path);
        EXPECT_EQ(testsupport::ReadBytes(path), "text");
        // strAction is what an error report would show as the step in progress; it must carry the
        // final path, not the name passed in.
        EXPECT_EQ(modErroHandling::strAction, "Saving textfile " + path);
    }
}

// For generated names ".tmp" is replaced with ".txt" across the whole path, folder names included:
// with the temporary folder at cache.tmp.d the file ends up below cache.txt.d, which is why that
// folder must exist.
TEST_F(FileServices, TmpIsReplacedInTheWholePathOfARandomName) {
    desktop.paths->temp = desktop.paths->root / "cache.tmp.d";
    fs::create_directories(desktop.paths->temp);
    fs::create_directories(desktop.paths->root / "cache.txt.d");  // where the renamed path leads
    std::string name;
    std::string path = modFileHandling::fncSaveTextFile(name, "x", false);
    EXPECT_TRUE(path.starts_with((desktop.paths->root / "cache.txt.d").string())) << path;
    EXPECT_EQ(path.find(".tmp"), std::string::npos);
}

// A missing file reads as empty text and shows no message box; only the action for a later error
// report is set.
TEST_F(FileServices, ReadingAMissingFileGivesNothing) {
    EXPECT_EQ(modFileHandling::fncReadTextFile(Temp() + "/missing.txt"), "");
    EXPECT_TRUE(desktop.messages->shown.empty());
    EXPECT_EQ(modErroHandling::strAction,
              "Attempting to read contents of file " + Temp() + "/missing.txt");
}

// Opening for reading maps each operating-system failure to a numbered runtime failure whose
// description names the path: 53 for a missing file, 75 (with the system's reason) for a
// directory, and 76 when a parent in the path is a regular file.
TEST_F(FileServices, OpeningForReadingSaysWhyItFailedAndWhere) {
    struct Case {
        const char* what;
        std::string name;
        int32_t number;
        std::string description;
    };
    Write(desktop.paths->temp / "plain.txt", "x");
    fs::create_directories(desktop.paths->temp / "folder.txt");
    const Case cases[] = {
        {"missing", Temp() + "/missing.txt", 53, "File not found: " + Temp() + "/missing.txt"},
        {"a folder in its place", Temp() + "/folder.txt", 75,
         "Path/File access error: " + Temp() + "/folder.txt (Is a directory)"},
        {"below a file", Temp() + "/plain.txt/x.txt", 76,
         "Path not found: " + Temp() + "/plain.txt/x.txt"},
    };
    // objFS is filled by subSetupFS, so it must run before the loop calls through it.
    modFileHandling::subSetupFS();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            modFileHandling::objFS->OpenTextFile(c.name, scripting::FileSystemObject::ForReading,
                                                 false, 0);
            // Reaching this line means OpenTextFile returned instead of throwing.
            ADD_FAILURE() << "opened";
        } catch (const rt::Failure& failure) {
            EXPECT_EQ(failure.Number(), c.number);
            EXPECT_EQ(failure.Description(), c.description);
        }
    }
}

TEST_F(FileServices, AFileWithoutReadPermissionIsReportedAsSuch) {
    // Root ignores permission bits, so the open would succeed and the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file, whatever its permissions";
    fs::path list = desktop.paths->temp / "Sverige.txt";
    Write(list, "1.1\tAnna\t\r\n");
    // perms::none clears every permission bit, including the owner's read bit.
    fs::permissions(list, fs::perms::none);
    // The error box asks Yes/No; with No scripted the program ends, which EndStatus turns into the
    // status 1 checked below.
    desktop.messages->answers = {desktop::Answer::No};
    EXPECT_EQ(EndStatus([&] { modFileHandling::fncReadTextFile(list.string()); }), 1);
    const std::string& text = desktop.messages->shown.at(0).text;
    EXPECT_NE(text.find("Attempting to read contents of file " + list.string()), std::string::npos);
    // The report carries the description, then CRLF, "#" and error number 70, then CRLF.
    EXPECT_NE(text.find("Permission denied: " + list.string() + "\r\n#70\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Sub routine : fncReadTextFile "), std::string::npos);
}

TEST_F(FileServices, AFailedSaveLeavesTheOldFileWhole) {
    fs::path target = desktop.paths->temp / "list.txt";
    Write(target, "old content\r\n");
    fs::create_directories(desktop.paths->temp / "blocked");
    // The temporary file cannot take the place of a folder, not even for root.
    std::string intoFolder = (desktop.paths->temp / "blocked").string();
    desktop.messages->answers = {desktop::Answer::No};
    // Saving to a path that is a directory fails; the report must name the save action and the
    // routine, the existing list.txt in the same folder must be unchanged, and no ".tmp" file may
    // be left behind.
    EXPECT_EQ(EndStatus([&] { modFileHandling::fncSaveTextFile(intoFolder, "new", false); }), 1);
    EXPECT_NE(desktop.messages->shown.at(0).text.find("Saving textfile " + intoFolder),
              std::string::npos);
    EXPECT_NE(desktop.messages->shown.at(0).text.find("Sub routine : fncSaveTextFile "),
              std::string::npos);
    EXPECT_EQ(testsupport::ReadBytes(target), "old content\r\n");
    // Any entry ending in ".tmp" would be a temporary file left behind by the failed save.
    for (const auto& entry : fs::directory_iterator(desktop.paths->temp))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

// Each text is saved, its bytes compared, then read back. Text whose characters all exist in
// Windows-1252 is written one byte per character; if any character does not (the Hungarian ő, Ł,
// zero-width characters, U+FEFF), the whole text is written as UTF-8, even characters that would
// have a one-byte form. Reading must give back the original text either way.
TEST_F(FileServices, KeepsEveryCharacterByTheEncodingRule) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"1.1\tÅsa, Märta, Björn\t0\r\n", "1.1\t\xC5sa, M\xE4rta, Bj\xF6rn\t0\r\n"},
        {"plain ascii", "plain ascii"},
        {"€ – “quoted”", "\x80 \x96 \x93quoted\x94"},
        {"Ödön, Zsófia, Gergő", "Ödön, Zsófia, Gergő"},
        {"Łucja", "Łucja"},
        // Its one-byte form (C3 A5) would read back as "å": written as UTF-8 instead.
        {"Ã¥", "Ã¥"},
        // Characters that show no glyph (zero-width joiner and space, U+FEFF inside a line)
        // have no Windows-1252 form either, so they too keep the text in UTF-8.
        {"Zoë\u200D, Åsa\u200B", "Zoë\u200D, Åsa\u200B"},
        {"1.1\tAn\uFEFFna\t0\r\n", "1.1\tAn\uFEFFna\t0\r\n"},
    };
    // The same file name every round, so each save replaces the previous case's file.
    for (const auto& c : cases) {
        std::string name = Temp() + "/encoded.txt";
        modFileHandling::fncSaveTextFile(name, c.text, false);
        EXPECT_EQ(testsupport::ReadBytes(name), c.bytes) << c.text;
        EXPECT_EQ(modFileHandling::fncReadTextFile(name), c.text);
    }
}

// Bytes 1 through 255 (zero left out) decode as one-byte text and encode back unchanged. Since
// that sequence is not valid UTF-8, IsUtf8WithNonAscii rejects it; plain ASCII also answers false,
// because only UTF-8 with a non-ASCII character counts.
TEST_F(FileServices, EveryByteOfAClassicFileSurvivesAReadAndAWrite) {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    std::string text = textencoding::DecodeFile(bytes);
    EXPECT_EQ(textencoding::EncodeFile(text), bytes);
    EXPECT_FALSE(textencoding::IsUtf8WithNonAscii(bytes));
    EXPECT_TRUE(textencoding::IsUtf8WithNonAscii("\xC3\xA5"));
    EXPECT_FALSE(textencoding::IsUtf8WithNonAscii("ascii"));
    // CharacterCount counts characters, not bytes: "Åsa ő" is 5 characters though its UTF-8 form
    // is 7 bytes.
    EXPECT_EQ(textencoding::CharacterCount("Åsa ő"), 5u);
}

// Reading decides per file: valid UTF-8 with a non-ASCII character decodes as UTF-8, anything else
// is one Windows-1252 character per byte, a leading UTF-8 byte-order mark is removed, and an empty
// file gives empty text.
TEST_F(FileServices, ReadsByTheEncodingRule) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8 with a non-ASCII character", "B\xC3\xB6rje", "Börje"},
        {"Windows-1252", "B\xF6rje \x80", "Börje €"},
        {"invalid UTF-8 is one-byte text", "\xC3\x28", "Ã("},
        {"a byte-order mark is dropped",
         "\xEF\xBB\xBF"
         "12.24\tAnna\t0",
         "12.24\tAnna\t0"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(desktop.paths->temp / "read.txt", c.bytes);
        EXPECT_EQ(modFileHandling::fncReadTextFile(Temp() + "/read.txt"), c.text);
    }
}

// A replaced file keeps its owner-only read/write mode instead of getting the mode of a newly
// created file. Masking with perms::all drops bits outside the permission set before comparing.
TEST_F(FileServices, AReplacedFileKeepsItsPermissions) {
    fs::path target = desktop.paths->temp / "list.txt";
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    std::string name = target.string();
    modFileHandling::fncSaveTextFile(name, "new", false);
    EXPECT_EQ(testsupport::ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// subPrintFile starts "lp" with the file's path as its only argument; subInvokeVerb with an empty
// verb opens the file through the launcher.
TEST_F(FileServices, PrintsThroughTheSpoolerAndVerbsThroughTheDesktop) {
    fs::path page = desktop.paths->temp / "page.htm";
    Write(page, "<html></html>");
    modFileHandling::subPrintFile(page.string());
    ASSERT_EQ(desktop.launcher->started.size(), 1u);
    EXPECT_EQ(desktop.launcher->started[0],
              (std::pair<std::string, std::vector<std::string>>{"lp", {page.string()}}));

    modFileHandling::subInvokeVerb(rt::Variant(Temp()), rt::Variant("page.htm"), "");
    EXPECT_EQ(desktop.launcher->opened, std::vector<std::string>{page.string()});

    // A folder or file the shell cannot find: nothing happens and nothing is reported.
    modFileHandling::subInvokeVerb(rt::Variant(Temp() + "/none"), rt::Variant("x"), "Print");
    modFileHandling::subInvokeVerb(rt::Variant(Temp()), rt::Variant("none.htm"), "Print");
    // The Print verb on a missing folder or file starts nothing: the count stays at the single lp
    // from the first call.
    EXPECT_EQ(desktop.launcher->started.size(), 1u);
    EXPECT_TRUE(desktop.messages->shown.empty());
}

// Printing a missing file raises error 53, reported with the action and routine name; the scripted
// No ends the program with status 1.
TEST_F(FileServices, PrintingAMissingFileIsReported) {
    desktop.messages->answers = {desktop::Answer::No};
    EXPECT_EQ(EndStatus([&] { modFileHandling::subPrintFile(Temp() + "/gone.htm"); }), 1);
    const std::string& text = desktop.messages->shown.at(0).text;
    EXPECT_NE(text.find("Attempting to print the file " + Temp() + "/gone.htm"), std::string::npos);
    EXPECT_NE(text.find("#53"), std::string::npos);
    EXPECT_NE(text.find("Sub routine : subPrintFile "), std::string::npos);
}

// With an Outlook object set, subInvokeVerb gets the shell through that object's CreateObject,
// seen as exactly one logged call, and the Print verb still ends in one lp start.
TEST_F(FileServices, VerbsGoThroughOutlooksShellWhenConnected) {
    auto app = std::make_shared<fakeoutlook::FakeApplication>();
    app->objects["Shell.Application"] = std::make_shared<scripting::ShellApplication>();
    modOutlookCode::objOutlook = app;
    Write(desktop.paths->temp / "page.htm", "<html></html>");
    modFileHandling::subInvokeVerb(rt::Variant(Temp()), rt::Variant("page.htm"), "Print");
    EXPECT_EQ(app->log->calls, std::vector<std::string>{"CreateObject=Shell.Application"});
    EXPECT_EQ(desktop.launcher->started.size(), 1u);
}

// Run hands targets with a scheme to the launcher's Open and splits anything else into a program
// and arguments, honouring double quotes. Shell characters such as ";" stay plain arguments, so
// nothing after them runs as a second command. A blank command throws.
TEST_F(FileServices, RunOpensAddressesAndStartsProgramsWithoutAShell) {
    auto shell =
        automation::As<scripting::WshShell>(automation::Objects().CreateObject("Wscript.Shell"));
    ASSERT_NE(shell, nullptr);
    shell->Run("https://www.velmora.example/namedays.html");
    shell->Run("mailto:support@velmora.example");
    shell->Run("lp -n 2 \"my list.txt\" ; rm -rf x");
    EXPECT_EQ(desktop.launcher->opened,
              (std::vector<std::string>{"https://www.velmora.example/namedays.html",
                                        "mailto:support@velmora.example"}));
    ASSERT_EQ(desktop.launcher->started.size(), 1u);
    EXPECT_EQ(desktop.launcher->started[0].first, "lp");
    EXPECT_EQ(desktop.launcher->started[0].second,
              (std::vector<std::string>{"-n", "2", "my list.txt", ";", "rm", "-rf", "x"}));
    EXPECT_THROW(shell->Run("  "), rt::Failure);
}

// fncGetTempPath returns the temporary folder without a trailing slash; one is appended to the
// fixture's path to show it gets trimmed. fncGetLongPath of the root folder stays "/" rather than
// being trimmed to empty.
TEST_F(FileServices, TempPathIsTheLongPath) {
    EXPECT_EQ(modFileHandling::fncGetTempPath(), Temp());
    desktop.paths->temp += "/";
    EXPECT_EQ(modFileHandling::fncGetTempPath(), Temp().substr(0, Temp().size() - 1));
    EXPECT_EQ(modErroHandling::strAction, "Finding Temp folder path");
    auto root = std::make_shared<scripting::Folder>("/");
    EXPECT_EQ(modFileHandling::fncGetLongPath(root), "/");
}

// With the component unregistered, subSetupFS tries one registration; with no hook installed
// nothing repairs it, so creation fails with 429 and is reported, and the counter shows the
// registration ran once.
TEST_F(FileServices, AMissingFileSystemIsRegisteredOnceThenReported) {
    automation::Objects().Unregister("Scripting.FileSystemObject");
    desktop.messages->answers = {desktop::Answer::No};
    EXPECT_EQ(EndStatus([] { modFileHandling::subSetupFS(); }), 1);
    EXPECT_EQ(modFileHandling::RegistrationCount(), 1);
    const std::string& text = desktop.messages->shown.at(0).text;
    EXPECT_NE(text.find("Creating Scripting.FileSystemObject\r\nThis component is normally "
                        "installed with Internet Explorer 4.0 or later"),
              std::string::npos);
    EXPECT_NE(text.find("Sub routine : subSetupFS "), std::string::npos);
    EXPECT_NE(text.find("#429"), std::string::npos);
}

// A registration hook that registers the product components again is enough: the retry creates
// objFS and no message is shown.
TEST_F(FileServices, ARegistrationThatRepairsTheComponentIsEnough) {
    automation::Objects().Unregister("Scripting.FileSystemObject");
    modFileHandling::SetRegistrationHook(
        [] { components::RegisterProductComponents(automation::Objects()); });
    modFileHandling::subSetupFS();
    EXPECT_NE(modFileHandling::objFS, nullptr);
    EXPECT_EQ(modFileHandling::RegistrationCount(), 1);
    EXPECT_TRUE(desktop.messages->shown.empty());
}

class Dictionaries : public testsupport::ProgramTest {};

// Each fncCreateDic call gives a new, empty dictionary. Keys keep insertion order and string keys
// are case-sensitive; numeric keys match across integer widths but not a string of the same
// digits. Add on an existing key throws kKeyExists, while SetItem replaces in place or appends at
// the end.
TEST_F(Dictionaries, AreFreshOrderedAndCaseSensitive) {
    auto a = modScriptingDic::fncCreateDic();
    auto b = modScriptingDic::fncCreateDic();
    EXPECT_NE(a, b);
    a->Add("b", rt::Variant(int16_t(1)));
    a->Add("B", rt::Variant(int16_t(2)));
    a->Add(rt::Variant(int16_t(3)), rt::Variant("three"));
    EXPECT_EQ(a->Count(), 3);
    EXPECT_EQ(b->Count(), 0);
    EXPECT_EQ(a->Keys(), (std::vector<rt::Variant>{"b", "B", rt::Variant(int16_t(3))}));
    EXPECT_TRUE(a->Exists(rt::Variant(int32_t(3))));  // numbers match by value
    EXPECT_FALSE(a->Exists("3"));
    try {
        a->Add("b", rt::Variant());
        FAIL();
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.Number(), rt::kKeyExists);
    }
    a->SetItem("b", rt::Variant("replaced"));
    a->SetItem("new", rt::Variant("appended"));
    EXPECT_EQ(a->Items().front(), rt::Variant("replaced"));
    EXPECT_EQ(a->Keys().back(), rt::Variant("new"));
    a->RemoveAll();
    EXPECT_EQ(a->Count(), 0);
    // strAction is still the creation step even after all the dictionary calls above.
    EXPECT_EQ(modErroHandling::strAction,
              "Attempting to create a new Scripting.Dictionary object. This component is "
              "usually installed with Internet Explorer 4.0 or later");
}

// The same repair path as for the file system object, here taken from fncCreateDic.
TEST_F(Dictionaries, ARegistrationThatRepairsTheComponentIsEnough) {
    automation::Objects().Unregister("Scripting.Dictionary");
    modFileHandling::SetRegistrationHook(
        [] { components::RegisterProductComponents(automation::Objects()); });
    EXPECT_NE(modScriptingDic::fncCreateDic(), nullptr);
    EXPECT_EQ(modFileHandling::RegistrationCount(), 1);
    EXPECT_TRUE(desktop.messages->shown.empty());
}

// Registration is tried once per run: after the first failure the second one is reported without
// another attempt, so the counter stays at 1.
TEST_F(Dictionaries, AMissingComponentIsRegisteredOnceThenReported) {
    automation::Objects().Unregister("Scripting.Dictionary");
    desktop.messages->answers = {desktop::Answer::No};
    EXPECT_EQ(EndStatus([] { modScriptingDic::fncCreateDic(); }), 1);
    EXPECT_EQ(modFileHandling::RegistrationCount(), 1);
    EXPECT_NE(
        desktop.messages->shown.at(0).text.find("Sub routine : modScriptingDic.fncCreateDic "),
        std::string::npos);
    // The flag holds for the whole run: later failures are reported at once.
    desktop.messages->answers = {desktop::Answer::No};
    EXPECT_EQ(EndStatus([] { modScriptingDic::fncCreateDic(); }), 1);
    EXPECT_EQ(modFileHandling::RegistrationCount(), 1);
}

}  // namespace
