// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lists/cAppFiles.h"
#include "tests/support/ProgramTest.h"

namespace {

// The macro names the source tree, so the test reads the checked-in lists and manifest whatever
// the working directory is.
const std::filesystem::path kSource = NAMEDAYS_SOURCE_DIR;
const std::filesystem::path kLists = kSource / "data" / "lists";

// One manifest row. Only `entries` is compared with what loads; `encoding` is carried along but
// never checked.
struct Expected {
    int entries = 0;
    std::string encoding;  // for people reading the manifest; the byte check covers it
};

// What the converter says each list must hold: file, entries, source dates, dropped
// repeats, encoding.
std::map<std::string, Expected> Manifest() {
    // If the manifest cannot be opened, the loop reads nothing and the map comes back empty. The
    // size assertion of 14 in the first test then fails.
    std::ifstream in(kSource / "tests" / "lists" / "ShippedLists.counts.tsv");
    std::map<std::string, Expected> manifest;
    std::string line;
    while (std::getline(in, line)) {
        // Blank rows and rows starting with '#' are notes, not lists.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file, entries, dates, dropped, encoding;
        std::getline(fields, file, '\t');
        std::getline(fields, entries, '\t');
        std::getline(fields, dates, '\t');
        std::getline(fields, dropped, '\t');
        std::getline(fields, encoding, '\t');
        // A row must add up. For example, 365 source dates with 2 dropped repeats must claim 363
        // entries. A non-numeric field makes std::stoi throw, ending the test with an exception
        // rather than a failed expectation.
        EXPECT_EQ(std::stoi(entries), std::stoi(dates) - std::stoi(dropped)) << file;
        // A file named on two rows keeps only the later row's values.
        manifest[file] = {std::stoi(entries), encoding};
    }
    return manifest;
}

// Lists only the top level of the folder. The extension compare is exact, so ".TXT" is left out.
// The set orders the names by byte value.
std::set<std::string> ShippedFiles() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kLists))
        if (entry.path().extension() == ".txt")
            files.insert(entry.path().filename().string());
    return files;
}

// The date field ("month.day", "O.n") to names text, as the program reads the shipped file.
// A fixed date has one entry; a day counted from Easter may have several (All Saints'
// Sunday), whose names are joined here in list order.
std::map<std::string, std::string> NamesByDate(const std::string& file) {
    // Loads through cApps, the program's own reader, so the dates checked are the ones the program
    // will see.
    cApps list;
    list.LoadFromFile((kLists / file).string());
    std::map<std::string, std::string> names;
    for (const auto& [subject, entry] : *list.Dic) {
        std::string date = entry->DateField();
        // The first entry for a date is kept. A later entry for the same date is appended only
        // when it counts from Easter (AppEaster nonzero). A repeated fixed date fails instead. The
        // else branch also runs for every first insertion, where `added` is true and the check
        // passes.
        auto [at, added] = names.emplace(date, entry->Subject);
        if (!added && entry->AppEaster)
            at->second += ", " + entry->Subject;
        else
            EXPECT_TRUE(added) << file << " has " << date << " twice";
    }
    return names;
}

// Splits only at comma-plus-space. "Adam, Eva" finds the comma at 4, pushes "Adam", resumes at 6
// and pushes "Eva". Text without a separator gives one name; empty text gives one empty name.
std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t comma; (comma = text.find(", ", start)) != std::string::npos; start = comma + 2)
        names.push_back(text.substr(start, comma - start));
    names.push_back(text.substr(start));
    return names;
}

// Collation follows the user's locale; the test fixes one so the expected order is stable.
class DefaultLocale {
  public:
    // Swaps in the named ICU default locale for this object's lifetime. The status of setDefault
    // is not checked.
    explicit DefaultLocale(const char* name) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    // Puts the saved locale back, so later tests collate as they did before.
    ~DefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

  private:
    icu::Locale saved_;
};

class ShippedListsTest : public testsupport::ProgramTest {};

// The manifest and the folder must name the same 14 files. Each list must then load to its counted
// size and save back to identical bytes.
TEST_F(ShippedListsTest, EveryShippedListLoadsWholeAndSavesBackByteForByte) {
    auto manifest = Manifest();
    ASSERT_EQ(manifest.size(), 14u);
    std::set<std::string> counted;
    for (const auto& [file, expected] : manifest)
        counted.insert(file);
    EXPECT_EQ(ShippedFiles(), counted);

    for (const auto& [file, expected] : manifest) {
        std::string bytes = testsupport::ReadBytes(kLists / file);
        cApps list;
        list.LoadFromFile((kLists / file).string());
        EXPECT_EQ(list.Dic->Count(), expected.entries) << file;

        // The file is saved under its bare name, so it lands in the program folder; it is read
        // back from there.
        list.SaveToFile(file);
        EXPECT_EQ(testsupport::ReadBytes(desktop.paths->program / file), bytes) << file;
        // Every shipped list must end with a CRLF line break.
        EXPECT_TRUE(bytes.ends_with("\r\n")) << file;
    }
    // A load or save that reported anything fails the test, even if the bytes matched.
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(ShippedListsTest, TheCatalogueOfTheShippedListsHoldsEveryListUnderItsNameInTabOrder) {
    // Tab order comes from locale collation, so English is fixed before the catalogue is built.
    DefaultLocale english("en");
    auto manifest = Manifest();
    // CheckFiles reads lists from the program folder, so the shipped files are copied there first.
    for (const std::string& file : ShippedFiles())
        std::filesystem::copy_file(kLists / file, desktop.paths->program / file);

    cAppFiles files;
    files.CheckFiles();

    std::map<std::string, int> found;
    std::vector<std::string> tabs;
    for (const auto& [name, list] : *files.Dic) {
        // Adding ".txt" back to each catalogue name rebuilds the file name, so the map can be
        // compared with the manifest keyed by file.
        found[rt::TextOf(name) + ".txt"] = list->Dic->Count();
        tabs.push_back(rt::TextOf(name));
    }
    std::map<std::string, int> wanted;
    for (const auto& [file, expected] : manifest)
        wanted[file] = expected.entries;
    EXPECT_EQ(found, wanted);
    // Accented initials sort with their base letter, Greek after Latin.
    EXPECT_EQ(tabs,
              (std::vector<std::string>{"Birthdays", "Česko", "Danmark", "Deutschland", "France",
                                        "Latvija", "Magyarország", "Norge", "Österreich", "Polska",
                                        "România", "Slovensko", "Sverige", "Ελλάδα"}));
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(ShippedListsTest, NoDateOfAShippedListNamesTheSameNameTwice) {
    for (const std::string& file : ShippedFiles())
        for (const auto& [date, text] : NamesByDate(file)) {
            // Turning the names into a set drops repeats, so a smaller set means the same name
            // appears twice on one date.
            std::vector<std::string> names = Names(text);
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
                << file << " " << date << ": " << text;
        }
}

struct DateCase {
    const char* file;
    const char* date;
    // A null pointer here means the date must have no entry at all.
    const char* names;  // nullptr: the date has no entry
};

TEST_F(ShippedListsTest, TheListsCarryTheCorrectedNamesOnTheirDates) {
    const std::vector<DateCase> cases = {
        {"France.txt", "3.17", "Patrick, Patrice"},
        // Common-year calendars: one name a day round the leap day, nothing on 2.29.
        {"Danmark.txt", "2.24", "Mattias"},
        {"Danmark.txt", "2.25", "Victorinus"},
        {"Danmark.txt", "2.26", "Inger"},
        {"Danmark.txt", "2.27", "Leander"},
        {"Danmark.txt", "2.28", "Øllegaard"},
        {"Danmark.txt", "2.29", nullptr},
        {"Magyarország.txt", "2.24", "Mátyás"},
        {"Magyarország.txt", "2.27", "Ákos, Bátor"},
        {"Magyarország.txt", "2.28", "Elemér"},
        {"Magyarország.txt", "2.29", nullptr},
        {"Magyarország.txt", "3.29", "Auguszta"},
        // Feasts gone, saints by the names people bear, spelling mended.
        {"Österreich.txt", "1.1", nullptr},
        {"Österreich.txt", "1.6", nullptr},
        {"Österreich.txt", "1.7", "Raimund"},
        {"Österreich.txt", "3.19", "Josef"},
        {"Österreich.txt", "4.18", "Aja, Apollonius"},
        {"Österreich.txt", "4.25", "Markus, Erwin"},
        {"Österreich.txt", "7.22", "Maria Magdalena"},
        {"Österreich.txt", "10.17", "Ignatius, Rudolf"},
        {"Österreich.txt", "11.1", nullptr},
        {"Österreich.txt", "12.24", nullptr},
        {"Österreich.txt", "12.26", "Stefan"},
        // A name of several saints stands at its best-known saint's day.
        {"Österreich.txt", "12.6", "Nikolaus"},
        {"Österreich.txt", "9.25", nullptr},
        {"Österreich.txt", "6.24", "Johannes"},
        {"Latvija.txt", "1.1", "Laimnesis, Solvita, Solvija"},
        {"Latvija.txt", "5.22", "Emīlija, Visu neparasto un kalendāros neierakstīto vārdu diena"},
        {"Latvija.txt", "2.29", nullptr},
        {"Ελλάδα.txt", "2.29",
         "Κασσιανός, Κασιανός, Κάσσιος, Κάσιος, Κάσσος, Κάσος, Κάσσης, Κάσης, Κασσία, Κασία"},
        // Link texts, wiki titles, feasts and the words of greetings gone; names only.
        {"Norge.txt", "10.1", "Rebekka, Remi"},
        {"Norge.txt", "8.31", "Aria, Ariana, Ariel"},
        {"Česko.txt", "1.6", "Kašpar, Melichar, Baltazar"},
        {"Česko.txt", "11.2", "Tobiáš"},
        {"Česko.txt", "12.24", "Adam, Eva"},
        {"France.txt", "2.18", "Bernadette, Nadine"},
        {"France.txt", "8.27", "Edwige, Monique, Joseph"},
        {"France.txt", "1.12", "Tatiana, Alfred, Ailred, Aelred, Eilred, Elred"},
        {"Deutschland.txt", "2.14", "Bruno, Cyril, Cyrill, Hjørdis, Josefa, Tino"},
        // The days that follow Orthodox Easter; cut names mended where certain, else gone.
        {"Ελλάδα.txt", "O.-7", "Βάϊος, Βάϊα, Βάγια, Βαία, Δάφνη"},
        {"Ελλάδα.txt", "O.39", "Νεφέλη"},
        {"Ελλάδα.txt", "O.7", "Θωμάς, Θωμαή, Τόμα"},
        {"Ελλάδα.txt", "O.3", nullptr},
        {"Ελλάδα.txt", "O.21", nullptr},
        // Romania: sure rows only, diminutives after their name, Florii before Easter.
        {"România.txt", "O.-7",
         "Florentina, Flori, Florica, Florin, Florinel, Viorel, Viorica, Vio"},
        {"România.txt", "12.27", "Ștefan, Ștefănel, Fane, Ștefania, Ștefi, Fani"},
        {"România.txt", "1.17", "Anton, Toni, Antonia, Antonie"},
        {"România.txt", "12.26", nullptr},
        {"România.txt", "10.3", nullptr},
    };
    std::map<std::string, std::map<std::string, std::string>> lists;
    for (const DateCase& c : cases) {
        // Each file is loaded once and reused for all of its cases.
        if (!lists.contains(c.file))
            lists[c.file] = NamesByDate(c.file);
        const auto& names = lists[c.file];
        auto found = names.find(c.date);
        // The whole joined text must match, so both the names and their order are checked.
        if (c.names)
            EXPECT_TRUE(found != names.end() && found->second == c.names)
                << c.file << " " << c.date << ": "
                << (found == names.end() ? "no entry" : found->second);
        else
            EXPECT_TRUE(found == names.end()) << c.file << " " << c.date << ": " << found->second;
    }
}

// Matches whole names only, so "Anna" is not found in "Annabel".
bool Holds(const std::string& text, const std::string& name) {
    std::vector<std::string> names = Names(text);
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ShippedListsTest, TheGreekListHoldsItsAccentedNamesAndAllSaintsInPartsOfAHundred) {
    // Indexing a missing date with names[date] inserts empty text. Holds then sees one empty name
    // and fails, rather than the lookup crashing.
    auto names = NamesByDate("Ελλάδα.txt");
    for (const auto& [date, name] :
         std::vector<std::pair<std::string, std::string>>{{"7.25", "Άννα"},
                                                          {"11.8", "Άγγελος"},
                                                          {"8.15", "Δέσποινα"},
                                                          {"8.15", "Μαρία"},
                                                          {"O.56", "Αγαμέμνων"},
                                                          {"O.56", "Άδωνις"},
                                                          {"O.56", "Αγνώ"},
                                                          {"O.-43", "Θεόδωρος"}})
        EXPECT_TRUE(Holds(names[date], name)) << date << " " << name;
    // 1089 names in parts of at most 100 need at least 11 parts, since 10 parts hold at most 1000.
    EXPECT_EQ(Names(names["O.56"]).size(), 1089u);

    cApps list;
    list.LoadFromFile((kLists / "Ελλάδα.txt").string());
    int parts = 0;
    // The entries themselves are counted here, because NamesByDate has already joined the parts
    // into one text.
    for (const auto& [subject, entry] : *list.Dic)
        if (entry->DateField() == "O.56") {
            ++parts;
            EXPECT_LE(Names(entry->Subject).size(), 100u);
        }
    EXPECT_EQ(parts, 11);
}

// Greek words of more than one syllable carry an accent; the source lost it from capitals.
bool HasGreekAccentOrNeedsNone(const std::string& name) {
    static const std::vector<std::string> accented = {"ά", "έ", "ή", "ί", "ό", "ύ", "ώ", "ΐ",
                                                      "ΰ", "Ά", "Έ", "Ή", "Ί", "Ό", "Ύ", "Ώ"};
    for (const std::string& letter : accented)
        if (name.find(letter) != std::string::npos)
            return true;
    int vowels = 0;
    for (const std::string letter :
         {"α", "ε", "η", "ι", "ο", "υ", "ω", "ϊ", "ϋ", "Α", "Ε", "Η", "Ι", "Ο", "Υ", "Ω"})
        for (size_t at = name.find(letter); at != std::string::npos; at = name.find(letter, at + 1))
            ++vowels;
    return vowels < 2;
}

TEST_F(ShippedListsTest, EveryShippedNameIsAName) {
    for (const std::string& file : ShippedFiles()) {
        // The birthdays list is skipped.
        if (file == "Birthdays.txt")
            continue;
        for (const auto& [date, text] : NamesByDate(file))
            for (const std::string& name : Names(text)) {
                // The one Latvian phrase that is not a name is exempt, but only on 5.22.
                if (file == "Latvija.txt" && date == "5.22" && name.starts_with("Visu "))
                    continue;  // the day of all names not in the calendar, said in NOTICE
                // Digits, brackets, slashes, quotes, periods and other punctuation do not belong
                // in a name.
                EXPECT_EQ(name.find_first_of("0123456789()[]{}/_\"\\.;:!?"), std::string::npos)
                    << file << " " << date << ": " << name;
                // A doubled apostrophe would be markup left in the text.
                EXPECT_EQ(name.find("''"), std::string::npos)
                    << file << " " << date << ": " << name;
                // A joining word between spaces means two names were kept as one instead of being
                // split at a comma.
                EXPECT_EQ(name.find(" a "), std::string::npos)
                    << file << " " << date << ": " << name;
                EXPECT_EQ(name.find(" et "), std::string::npos)
                    << file << " " << date << ": " << name;
                if (file == "Ελλάδα.txt") {
                    EXPECT_TRUE(HasGreekAccentOrNeedsNone(name)) << date << ": " << name;
                }
            }
    }
}

TEST_F(ShippedListsTest, TheAustrianListHoldsNamesOnlyWithoutFeastsOrAbbreviations) {
    // Feasts that are one word or were split at a comma, and the misspellings.
    const std::set<std::string> wrong = {
        "Neujahr",          "Mariä",      "Heimsuchung", "Allerheiligen", "Allerseelen",
        "Christtag",        "Stefanitag", "Unschuldige", "Kinder",        "Schutzengelfest",
        "Nationalfeiertag", "Josev",      "Ignatuis",    "Getrud",        "Grogonius"};
    for (const auto& [date, text] : NamesByDate("Österreich.txt"))
        for (const std::string& name : Names(text)) {
            // A period inside a name marks an abbreviation.
            EXPECT_EQ(name.find('.'), std::string::npos) << date << ": " << text;
            // Only "Maria Magdalena" may contain a space; any other space means two words were
            // left as one name.
            EXPECT_TRUE(name.find(' ') == std::string::npos || name == "Maria Magdalena")
                << date << ": " << text;
            // These words are feast names and misspellings that must no longer appear.
            EXPECT_FALSE(wrong.contains(name)) << date << ": " << text;
        }
}

}  // namespace
