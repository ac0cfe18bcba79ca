/*
 * Exercises a Document through its whole life: built from text, edited, saved, loaded and copied
 * as a form property. On disk it is a description file, with a sibling for named regions and
 * another for the simulated window only when it has them. Saved files are compared byte by byte as
 * well as loaded again, so a mistake that writing and reading share still shows. Failed saves must
 * leave the old files as they were and nothing new beside them; the tests count the entries of
 * Folder() for that, which needs it to hold only what the test put there.
 */
#include "document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "model_test_support.h"
#include "named_regions_file.h"
#include "simulated_window_file.h"
#include "vcl/exception.h"
#include "vcl/form_file.h"

namespace {

using DocumentTest = ModelTest;
using LineList = std::vector<std::string>;

TEST_F(DocumentTest, ADescriptionIsItsLinesJoinedByCrLf) {
    const Document document = Document::fromDescription("R0,0,W,H\r\nD\r\n\r\nE1,1,5,5\n");
    // A lone LF is part of its line, as in the language.
    EXPECT_EQ(document.lines(), (LineList{"R0,0,W,H", "D", "", "E1,1,5,5\n"}));
    EXPECT_EQ(document.description(), "R0,0,W,H\r\nD\r\n\r\nE1,1,5,5\n");
    EXPECT_EQ(document.copyAsText(), document.description());
    // A new document has one empty line, not none. Its description is still empty, because line
    // ends stand only between lines.
    EXPECT_EQ(Document().lines(), LineList{""});
    EXPECT_EQ(Document().description(), "");
}

// The bytes go into the file untouched, and lines is what load must make of them; the name only
// labels a failure.
struct FileCase {
    std::string name;
    std::string bytes;
    LineList lines;
};

// Unlike fromDescription, load takes a lone LF as a line end too, even mixed with CR LF. A line
// end closes its line and does not open another: two lines that both end in CR LF give two lines,
// and a file with just one line end reads the same as an empty file, as one empty line.
TEST_F(DocumentTest, OpensCrLfLfAndAByteOrderMark) {
    // In these literals a hex escape runs on for as long as hex digits follow. The R after the
    // byte order mark ends it, but an E there would be taken into the last escape.
    const std::vector<FileCase> cases = {
        {"CR LF", "R0,0,W,H\r\nX\r\nE0,0,9,9\r\n", {"R0,0,W,H", "X", "E0,0,9,9"}},
        {"LF", "R0,0,W,H\nX\nE0,0,9,9\n", {"R0,0,W,H", "X", "E0,0,9,9"}},
        {"BOM", "\xEF\xBB\xBFR0,0,W,H\r\nX\r\n", {"R0,0,W,H", "X"}},
        {"no final line end", "R0,0,W,H\r\nX", {"R0,0,W,H", "X"}},
        {"mixed", "R0,0,W,H\nX\r\nO\n", {"R0,0,W,H", "X", "O"}},
        {"empty lines kept", "R0,0,W,H\r\n\r\n\r\nX\r\n", {"R0,0,W,H", "", "", "X"}},
        {"a lone CR stays", "R0,0,\rW,H\r\n", {"R0,0,\rW,H"}},
        {"UTF-8 text", "T\xC3\xA4\r\n", {"T\xC3\xA4"}},
        {"empty file", "", {""}},
        {"only a BOM", "\xEF\xBB\xBF", {""}},
        {"one line end", "\r\n", {""}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = Folder() / "case.rgn";
        WriteBytes(file, c.bytes);
        EXPECT_EQ(Document::load(file).lines(), c.lines);
    }
}

TEST_F(DocumentTest, SavesCrLfWithoutAByteOrderMarkAndReadsItBack) {
    Document document;
    document.setLines({"U0,0,W,H,5,5", "D", "{", "E10,10,50,50", "}", "T\xC3\xA4,1,x"});
    const std::filesystem::path file = Folder() / "outline.rgn";
    document.save(file);
    // Each line gets its CR LF, the last one included, and the two bytes of the UTF-8 letter come
    // out unchanged.
    EXPECT_EQ(ReadBytes(file), "U0,0,W,H,5,5\r\nD\r\n{\r\nE10,10,50,50\r\n}\r\nT\xC3\xA4,1,x\r\n");
    EXPECT_FALSE(std::filesystem::exists(namedRegionsPath(file))); // nothing to keep beside it
    EXPECT_EQ(Document::load(file), document);
}

TEST_F(DocumentTest, NamedRegionsRoundTripThroughTheSiblingFile) {
    Document document = Document::fromDescription("TCC100,50,Logo");
    // The last two fields are width and height, and -1 means not given: Logo's height and Mask_2's
    // width do not appear in the file. The source decides whether Region or Picture is written.
    document.namedRegions().items = {
        NamedRegion{"Logo", NamedRegion::Source::Description, "E0,0,40,20\r\nD\r\nR0,0,'quoted\\',5", "", 40,
                    -1},
        NamedRegion{"Mask_2", NamedRegion::Source::Picture, "", "pictures/mask.png", -1, 12},
    };
    const std::filesystem::path file = Folder() / "outline.rgn";
    document.save(file);
    EXPECT_EQ(namedRegionsPath(file), Folder() / "outline.rgn.names");
    // Inside the quoted value a CR LF becomes \r\n, a quote \' and a backslash \\, so 'quoted\' is
    // stored as \'quoted\\\'. The C++ literal doubles each of those backslashes once more.
    EXPECT_EQ(ReadBytes(namedRegionsPath(file)),
              "object NamedRegions: TNamedRegions\n"
              "  object Logo: TNamedRegion\n"
              "    Region = 'E0,0,40,20\\r\\nD\\r\\nR0,0,\\'quoted\\\\\\',5'\n"
              "    Width = 40\n"
              "  end\n"
              "  object Mask_2: TNamedRegion\n"
              "    Picture = 'pictures/mask.png'\n"
              "    Height = 12\n"
              "  end\n"
              "end\n");
    // The description file itself stays a plain description.
    EXPECT_EQ(ReadBytes(file), "TCC100,50,Logo\r\n");
    EXPECT_EQ(Document::load(file), document);

    // Saving without named regions removes the sibling left from before.
    document.namedRegions().items.clear();
    // If the old sibling stayed, the next load would bring back regions the document no longer
    // has.
    document.save(file);
    EXPECT_FALSE(std::filesystem::exists(namedRegionsPath(file)));
    EXPECT_EQ(Document::load(file), document);
}

// The window a description is designed for goes into FILE.window beside it, and comes
// back with it; a document without one removes a window file left from before.
TEST_F(DocumentTest, TheSimulatedWindowRoundTripsThroughItsSiblingFile) {
    Document document = Document::fromDescription("U0,0,W,H,5,5");
    SimulatedWindow window;
    window.width = 420;
    window.height = 150;
    window.borderStyle = bsToolWindow;
    window.captionHeight = 25;
    window.smallCaptionHeight = 17;
    document.setSimulatedWindow(window);
    const std::filesystem::path file = Folder() / "designed.rgn";
    document.save(file);
    EXPECT_EQ(ReadBytes(simulatedWindowPath(file)), "object Window: TSimulatedWindow\n"
                                                    "  Width = 420\n"
                                                    "  Height = 150\n"
                                                    "  BorderStyle = bsToolWindow\n"
                                                    "  CaptionHeight = 25\n"
                                                    "  SmallCaptionHeight = 17\n"
                                                    "end\n");
    // The designed size stays out of the description file, which must remain plain text in the
    // region language.
    EXPECT_EQ(ReadBytes(file), "U0,0,W,H,5,5\r\n");
    EXPECT_EQ(Document::load(file), document);

    document.setSimulatedWindow(std::nullopt);
    document.save(file);
    EXPECT_FALSE(std::filesystem::exists(simulatedWindowPath(file)));
    EXPECT_EQ(Document::load(file).simulatedWindow(), std::nullopt);
}

// A window file that is not one is refused with its line; a property left out keeps the
// default.
TEST_F(DocumentTest, AFaultyWindowFileIsRejectedWithItsLine) {
    // The cases cover a wrong class, an unknown property, a number just below its range, a value
    // of the wrong type and an unknown border style.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"object Window: TForm\nend\n", "Class TForm is not TSimulatedWindow"},
        {"object Window: TSimulatedWindow\n  Colour = 5\nend\n", "Property Colour does not exist in line 2"},
        {"object Window: TSimulatedWindow\n  Width = 0\nend\n", "Width must be from 1 to 32767 in line 2"},
        {"object Window: TSimulatedWindow\n  Height = 'tall'\nend\n", "Height must be an integer in line 2"},
        {"object Window: TSimulatedWindow\n  BorderStyle = bsRound\nend\n",
         "BorderStyle must be a border style in line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readSimulatedWindow(c.text);
            // Reached only when the call does not throw. An exception of another type is not
            // caught here, and GoogleTest reports that as a failure as well.
            ADD_FAILURE() << "no error";
        } catch (const EFormFileError& e) {
            // Looks for the text anywhere in the message, so more may stand around it; the named
            // regions test below compares whole messages.
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
    const SimulatedWindow partial =
        readSimulatedWindow("object Window: TSimulatedWindow\n  Width = 200\nend\n");
    EXPECT_EQ(partial.width, 200);
    // Compared with a fresh SimulatedWindow and not with numbers, so the defaults can change
    // without touching this test.
    EXPECT_EQ(partial.height, SimulatedWindow().height);
    EXPECT_EQ(partial.captionHeight, SimulatedWindow().captionHeight);
}

struct BadNamesCase {
    std::string text;
    std::string message;
};

TEST_F(DocumentTest, AFaultyNamedRegionsFileIsRejectedWithItsLine) {
    const std::vector<BadNamesCase> cases = {
        {"object X: TForm\nend\n", "Class TForm is not TNamedRegions in line 1"},
        {"object N: TNamedRegions\n  object A: TNamedRegion\n  end\nend\n",
         "Named region A needs either Region or Picture in line 2"},
        {"object N: TNamedRegions\n  object A: TNamedRegion\n    Region = 'R0,0,1,1'\n    Picture = "
         "'a.png'\n  "
         "end\nend\n",
         "Named region A needs either Region or Picture in line 2"},
        {"object N: TNamedRegions\n  object A: TNamedRegion\n    Region = 5\n  end\nend\n",
         "Invalid property value: Region must be a string in line 3"},
        {"object N: TNamedRegions\n  object A: TNamedRegion\n    Colour = 5\n  end\nend\n",
         "Property Colour does not exist in line 3"},
        {"object N: TNamedRegions\n  object A: TNamedRegion\n    Picture = 'a.png'\n  end\n  object a: "
         "TNamedRegion\n    Picture = 'b.png'\n  end\nend\n",
         "A named region called a already exists in line 5"},
        {"object N: TNamedRegions\n  object A: TPicture\n  end\nend\n", "Class TPicture not found in line 2"},
    };
    for (const BadNamesCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readNamedRegions(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EFormFileError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Through load: the description file is fine, its sibling is not.
    const std::filesystem::path file = Folder() / "outline.rgn";
    WriteBytes(file, "R0,0,W,H\r\n");
    // Width belongs to a single named region, not to the list around it. The error has to come
    // through load: if the document opened without its names instead, saving it again would remove
    // the sibling file.
    WriteBytes(namedRegionsPath(file), "object N: TNamedRegions\n  Width = 3\nend\n");
    EXPECT_THROW(Document::load(file), EFormFileError);
}

TEST_F(DocumentTest, NamesOfNamedRegionsAreIdentifiers) {
    // A name starts with a letter or an underscore and may go on with digits. Only ASCII letters
    // count, so the UTF-8 letter at the end of the second list is refused.
    for (const char* name : {"Logo", "_x", "Mask_2", "a1"}) EXPECT_TRUE(isValidRegionName(name)) << name;
    for (const char* name : {"", "2a", "my logo", "a-b", "\xC3\xA4"})
        EXPECT_FALSE(isValidRegionName(name)) << name;

    // A document whose names the sibling file cannot hold is not saved at all.
    const std::filesystem::path file = Folder() / "outline.rgn";
    // Gives the two refused saves something to damage: the checks at the end show that the old
    // text is still there and that no names file has appeared.
    WriteBytes(file, "R0,0,W,H\r\n");
    Document document = Document::fromDescription("TLT0,0,my logo");
    document.namedRegions().items.push_back(
        NamedRegion{"my logo", NamedRegion::Source::Description, "R0,0,1,1", "", -1, -1});
    try {
        document.save(file);
        ADD_FAILURE() << "no error";
    } catch (const ENamedRegionError& e) {
        EXPECT_EQ(e.Message(), "Named region name my logo is not an identifier");
    }
    // These two differ only in case and count as the same name, as they do when a names file is
    // read, so saving them would give a file that cannot be loaded. The message carries the
    // spelling of the second.
    document.namedRegions().items = {
        NamedRegion{"Logo", NamedRegion::Source::Description, "R0,0,1,1", "", -1, -1},
        NamedRegion{"LOGO", NamedRegion::Source::Picture, "", "a.png", -1, -1}};
    try {
        document.save(file);
        ADD_FAILURE() << "no error";
    } catch (const ENamedRegionError& e) {
        EXPECT_EQ(e.Message(), "Named region name LOGO is used twice");
    }
    EXPECT_EQ(ReadBytes(file), "R0,0,W,H\r\n");
    EXPECT_FALSE(std::filesystem::exists(namedRegionsPath(file)));
}

TEST_F(DocumentTest, FilesThatCannotBeReadOrWrittenRaise) {
    EXPECT_THROW(Document::load(Folder() / "missing.rgn"), EFOpenError);
    // On Linux a folder can be opened for reading without an error, so load has to notice it in
    // some other way and raise the same exception as for a missing file.
    EXPECT_THROW(Document::load(Folder()), EFOpenError);
    try {
        Document().save(Folder() / "no-such-folder" / "x.rgn");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOENT);
    }
    // A file that cannot be replaced (here a folder in its place) keeps what it was, and
    // nothing is left beside it.
    const std::filesystem::path blocked = Folder() / "blocked.rgn";
    std::filesystem::create_directory(blocked);
    // Gives the folder some content, so the test can see that the failed save neither emptied nor
    // replaced it.
    WriteBytes(blocked / "inside", "kept");
    EXPECT_THROW(Document::fromDescription("R0,0,W,H").save(blocked), EInOutError);
    EXPECT_EQ(ReadBytes(blocked / "inside"), "kept");
    // The {} is a default-made directory_iterator, which marks the end, so this counts the entries
    // of the folder. One means that blocked.rgn stands alone, with no half-written file next to
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1);
}

// A description far beyond any real one is refused before it is read, with its size and
// the limit in the message; one of exactly the largest size opens.
TEST_F(DocumentTest, AFileFarBeyondAnyDescriptionIsRefusedWithItsSize) {
    std::string line = "R0,0,W,H\r\n";
    std::string text;
    while (text.size() + line.size() <= kMaxDescriptionSize) text += line;
    // Spaces fill the rest up to exactly the limit. The repeated line is 10 bytes with its CR LF,
    // so a limit of 1,048,576 bytes would take 104,857 lines and 6 spaces, well above the 90,000
    // checked below.
    text.append(kMaxDescriptionSize - text.size(), ' ');
    WriteBytes(Folder() / "largest.rgn", text);
    EXPECT_GT(Document::load(Folder() / "largest.rgn").lineCount(), 90000u);
    // 50u << 20 is 52,428,800 bytes, which the message gives as 50.0 MB, so one MB is 1,048,576
    // bytes there.
    WriteBytes(Folder() / "huge.rgn", std::string(50u << 20, 'R'));
    try {
        Document::load(Folder() / "huge.rgn");
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        const std::string message = e.Message();
        EXPECT_NE(message.find("huge.rgn\" is 50.0 MB: the editor takes descriptions of up to 1 MB"),
                  std::string::npos)
            << message;
    }
}

// As a careful editor saves: the file keeps its mode and, where this process may give it,
// its owner; a link stays a link to the file it names; nothing is left beside them.
TEST_F(DocumentTest, SavingKeepsTheFilesModeOwnerAndLink) {
    const std::filesystem::path real = Folder() / "real.rgn", link = Folder() / "link.rgn";
    WriteBytes(real, "R0,0,1,1\r\n");
    // Set explicitly because the mode of a newly created file depends on the umask of the process
    // running the test.
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    // Giving a file to another owner takes root rights, so without them the test checks only the
    // mode and the link.
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
    }
    // The relative target is looked up from the folder of the link, not from the current
    // directory.
    std::filesystem::create_symlink("real.rgn", link);

    // Saves through the link on purpose. Putting a new file in place under this very path would
    // replace the link and leave real.rgn with its old text, so the link must be followed first.
    Document::fromDescription("E0,0,5,5").save(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "E0,0,5,5\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permission bits,
    // including set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (privileged) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2);
}

TEST_F(DocumentTest, AReadOnlyFileIsNotReplaced) {
    const std::filesystem::path file = Folder() / "locked.rgn";
    WriteBytes(file, "R0,0,1,1\r\n");
    // The mode alone would not stop a save that puts a new file in the old one's place: that needs
    // write permission on the folder, not on the file. The save therefore has to look at the mode
    // itself.
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    try {
        Document::fromDescription("E0,0,5,5").save(file);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, EACCES);
        // 13 is the value of EACCES on Linux, so the number in the text and ErrorCode agree. The
        // reason in brackets is the editor's own wording, not the system's.
        EXPECT_EQ(e.Message(), "I/O error 13: Cannot write " + file.string() + " (the file is read-only)");
    }
    EXPECT_EQ(ReadBytes(file), "R0,0,1,1\r\n");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0444));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1);
}

// The description and its names file are saved together: when the second cannot be
// written, the first keeps what it held too.
TEST_F(DocumentTest, AFailureOnTheNamesFileLeavesBothFilesAsTheyWere) {
    const std::filesystem::path file = Folder() / "pair.rgn", names = namedRegionsPath(file);
    WriteBytes(file, "R0,0,1,1\r\n");
    Document document = Document::fromDescription("TLT0,0,Logo");
    document.namedRegions().items.push_back(
        NamedRegion{"Logo", NamedRegion::Source::Description, "R0,0,4,4", "", -1, -1});

    // A folder in the names file's place fails when the files are put in place.
    std::filesystem::create_directory(names);
    EXPECT_THROW(document.save(file), EInOutError);
    // With only the description replaced, the new text would refer to Logo while no names file
    // defines it.
    EXPECT_EQ(ReadBytes(file), "R0,0,1,1\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(names));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2);

    // A read-only names file stops the save before anything is put in place.
    std::filesystem::remove(names);
    WriteBytes(names, "old names");
    std::filesystem::permissions(names, std::filesystem::perms(0444));
    EXPECT_THROW(document.save(file), EInOutError);
    EXPECT_EQ(ReadBytes(file), "R0,0,1,1\r\n");
    EXPECT_EQ(ReadBytes(names), "old names");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2);
}

TEST_F(DocumentTest, ErrorTextsSayWhyInWords) {
    const std::filesystem::path file = Folder() / "no-such-folder" / "x.rgn";
    try {
        Document().save(file);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        // The number is ENOENT and the words in brackets are the system's text for it, so the user
        // gets a reason and not just a code.
        EXPECT_EQ(e.Message(), "I/O error 2: Cannot write " + file.string() + " (No such file or directory)");
    }
}

TEST_F(DocumentTest, BlockDepthsIndentBlockContents) {
    Document document;
    // Both brackets get the depth of the lines around their block, not of its contents, so they
    // line up. The inner "{" at index 3 is at 1, the X inside it at 2, and its "}" at 1 again; the
    // "}" at index 7 closes nothing and stays at 0.
    document.setLines({"R0,0,W,H", "{", "E0,0,5,5", "{", "X", "}", "}", "}", "O"});
    // An unbalanced "}" never takes the depth below 0.
    EXPECT_EQ(document.blockDepths(), (std::vector<int>{0, 0, 1, 1, 2, 1, 0, 0, 0}));
}

TEST_F(DocumentTest, EditsKeepAtLeastOneLine) {
    Document document;
    // Starts from the single empty line of a new document. Index 1 equals the number of lines and
    // so appends; the next insert at 0 pushes both lines down, which leaves the empty one in the
    // middle.
    document.insertLine(1, "E0,0,5,5");
    document.insertLine(0, "R0,0,W,H");
    EXPECT_EQ(document.lines(), (LineList{"R0,0,W,H", "", "E0,0,5,5"}));
    document.wrapInBlock(1, 2);
    EXPECT_EQ(document.lines(), (LineList{"R0,0,W,H", "{", "", "E0,0,5,5", "}"}));
    document.replaceLine(2, "X");
    // Here the second argument is a count, unlike in wrapInBlock: two lines go, the rectangle and
    // the "{", and the "}" stays behind without a partner.
    document.removeLines(0, 2);
    EXPECT_EQ(document.lines(), (LineList{"X", "E0,0,5,5", "}"}));
    document.removeLines(0, 3);
    EXPECT_EQ(document.lines(), LineList{""});
    EXPECT_THROW(document.insertLine(2, "x"), std::out_of_range);
    EXPECT_THROW(document.removeLines(0, 2), std::out_of_range);
    EXPECT_THROW(document.wrapInBlock(0, 1), std::out_of_range);
}

TEST_F(DocumentTest, CopiesAsAFormProperty) {
    Document document;
    // The last line holds quotes, a backslash and a tab, each of which needs its own escape. The
    // backslash before the b must be doubled, or the stored text could be read as an escape \b.
    document.setLines({"U0,0,W,H,5,5", "D", "E1,1,'a'\\b\t,9"});
    EXPECT_EQ(document.copyAsFormProperty(), "Region = 'U0,0,W,H,5,5\\r\\nD\\r\\nE1,1,\\'a\\'\\\\b\\t,9'");
    // Without an argument the object is called FormRegion1; the check below passes a name of its
    // own.
    EXPECT_EQ(Document::fromDescription("U0,0,W,H,5,5").copyAsFormObject(),
              "object FormRegion1: TFormRegion\n  Region = 'U0,0,W,H,5,5'\nend\n");
    // What a stored form's parser reads back is the description, byte for byte.
    const FormObject object = ParseFormFile(document.copyAsFormObject("Outline"));
    EXPECT_EQ(object.Name, "Outline");
    // Stops the test when the property is missing, since the next line follows the returned
    // pointer.
    ASSERT_NE(object.Find("Region"), nullptr);
    EXPECT_EQ(object.Find("Region")->Value.Text, document.description());
}

} // namespace
