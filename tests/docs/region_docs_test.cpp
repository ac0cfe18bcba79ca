#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(SOURCE_DIR);

QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

std::vector<std::string> Pictures(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// Where two pictures first differ, for the failure message; empty when they are the same.
std::string FirstDifference(const QImage& committed, const QImage& made) {
    if (committed.size() != made.size())
        return "size " + std::to_string(committed.width()) + "x" + std::to_string(committed.height()) +
               ", now " + std::to_string(made.width()) + "x" + std::to_string(made.height());
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x)
            if (committed.pixel(x, y) != made.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

struct ScriptRun {
    int ExitCode = -1;
    std::string Err;
};

ScriptRun RunRegionDocs(const QStringList& args) {
    QProcess script;
    script.start(QStringLiteral("bash"),
                 QStringList{kSourceDir + QStringLiteral("/scripts/region-docs"), QStringLiteral("--preview"),
                             QStringLiteral(REGION_PREVIEW)} +
                     args);
    EXPECT_TRUE(script.waitForFinished(120000)) << "scripts/region-docs did not finish";
    return {script.exitCode(), script.readAllStandardError().toStdString()};
}

// The pictures in docs/images are made from the reference's examples by
// scripts/region-docs; made again now, into a folder of their own, they must be the same
// pictures, pixel for pixel, and no more or fewer. The script also checks each example's
// stated message against region-preview, so a changed message fails here too.
TEST(RegionDocs, PicturesAreWhatTheExamplesMakeNow) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ScriptRun run = RunRegionDocs({QStringLiteral("--out"), out.path()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const QString committedDir = kSourceDir + QStringLiteral("/docs/images");
    const std::vector<std::string> made = Pictures(out.path());
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(Pictures(committedDir), made) << "run scripts/region-docs and commit docs/images";
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        const QImage committed(committedDir + QLatin1Char('/') + QString::fromStdString(name));
        const QImage now(out.filePath(QString::fromStdString(name)));
        ASSERT_FALSE(now.isNull());
        EXPECT_EQ(FirstDifference(committed.convertToFormat(QImage::Format_RGB32),
                                  now.convertToFormat(QImage::Format_RGB32)),
                  "")
            << "run scripts/region-docs and commit docs/images";
    }
}

// The script refuses a page whose examples say something region-preview does not do: a
// stated message that differs, an error example that translates, a picture the text
// does not show, a link to a picture no example makes. Each is named by its line.
TEST(RegionDocs, ScriptRejectsExamplesThatDoNotMatchThePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("page.md"));
    QFile file(doc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("```region shown 20x10\n"                             // line 1
               "R0,0,W,H\n"                                          //
               "```\n"                                               //
               "![shown](images/shown.png)\n"                        //
               "```region unlinked 20x10\n"                          // line 5
               "R0,0,5,5\n"                                          //
               "```\n"                                               //
               "```region-error 20x10\n"                             // line 8
               "R0,0,W\n"                                            //
               "```\n"                                               //
               "\n"                                                  //
               "Message: `Invalid number of parameters in line 2`\n" //
               "```region-error 20x10\n"                             // line 13
               "R0,0,W,H\n"                                          //
               "```\n"                                               //
               "Message: `Unknown command in line 1`\n"              //
               "![gone](images/gone.png)\n");
    file.close();
    const ScriptRun run = RunRegionDocs({QStringLiteral("--doc"), doc, QStringLiteral("--out"), dir.path()});
    EXPECT_EQ(run.ExitCode, 1);
    const std::string page = doc.toStdString();
    for (const std::string& expected :
         {page + ":5: images/unlinked.png is not linked from the text",
          page + ":8: Message: `Invalid number of parameters in line 2` but region-preview reports "
                 "`Invalid number of parameters in line 1`",
          page + ":13: the example was meant to fail, region-preview exited with 0",
          page + " links images/gone.png, which no example makes", std::string("4 example(s) wrong")})
        EXPECT_NE(run.Err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.Err;
    // The examples that are right still get their pictures.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("shown.png"))).isNull());
}

// Every message the language raises or shows is named in the reference, word for word.
// The messages are read from the language's source, so a new or reworded one fails here
// until the reference says it.
TEST(RegionDocs, NamesEveryMessageOfTheLanguage) {
    // The language's files: the translation, the line scan and the expression reader.
    QString source;
    for (const char* file : {"region_language.cpp", "region_line_scan.cpp", "region_expression.cpp"})
        source += ReadText(kSourceDir + QStringLiteral("/regions/") + QString::fromLatin1(file));
    const QString doc = ReadText(kSourceDir + QStringLiteral("/docs/region-language.md"));
    QStringList messages;
    // Raised (Fail, ShowMessage), or set as a line's error (Error = , a named message).
    const QRegularExpression literal(
        QStringLiteral(R"re((?:Fail\(|ShowMessage\(|Error = |std::string_view k\w+ = )"([^"]+)")re"));
    for (auto it = literal.globalMatch(source); it.hasNext();) messages << it.next().captured(1).trimmed();
    messages.removeDuplicates();
    // Unknown command, Invalid number of parameters, Syntax error (with and without a
    // position), ')' expected, Too many brackets, '}' without '{', External region.
    ASSERT_GE(messages.size(), 8) << messages.join(QStringLiteral(" | ")).toStdString();
    for (const QString& message : messages)
        EXPECT_TRUE(doc.contains(message)) << "not in docs/region-language.md: " << message.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral(" in line ")));
}

} // namespace
