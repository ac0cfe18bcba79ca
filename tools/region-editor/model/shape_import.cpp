/*
 * Turns an SVG drawing or a pasted list of numbers into description lines. For SVG,
 * SvgReader::read walks the XML once, keeping a stack of frames for open containers and collecting
 * shapes and skip sentences in document order; place then fits the result into the window's client
 * area and rounds it to whole pixels. Reading must finish first, since a drawing without a usable
 * size is measured by its shapes. importPoints shares NumberReader but stops at its first error,
 * whereas an SVG element that cannot be imported just adds a sentence.
 */
#include "shape_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include <QByteArray>
#include <QXmlStreamReader>

#include "simulated_window.h"

namespace {

// The largest magnitude a plain number of a line may have.
constexpr double kMaxCoordinate = 2147483647.0;

// Coordinates stay in double until place rounds them, so nested transforms and the final scale do
// not add up rounding errors of whole pixels. Equality is exact.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Reads numbers in SVG's syntax (sign, digits, fraction, exponent: 1e2, .5, -3-4 is two
// numbers, 1.5.5 is 1.5 and .5) and the blanks and commas between them.
class NumberReader {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit NumberReader(std::string_view text) : text_(text) {}

    size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no digit, letter or punctuation tested for, so callers can
    // compare without asking atEnd first.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    // Makes no range check; callers have already seen a character at the position.
    void advance() { ++pos_; }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[pos_])) ++pos_;
    }
    // Blanks, at most one comma, blanks.
    void skipSeparator() {
        skipBlanks();
        if (peek() == ',') {
            ++pos_;
            skipBlanks();
        }
    }
    // A cheap look at one character: "-" or "." alone passes here and still fails in readNumber.
    bool atNumber() const {
        const char c = peek();
        return isDigit(c) || c == '.' || c == '+' || c == '-';
    }
    // The number at the position, which moves past it; nullopt (position unchanged) when
    // no number starts there or it is too large for a double.
    std::optional<double> readNumber() {
        size_t p = pos_;
        const size_t n = text_.size();
        if (p < n && (text_[p] == '+' || text_[p] == '-')) ++p;
        // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." is not.
        size_t digits = 0;
        while (p < n && isDigit(text_[p])) ++p, ++digits;
        if (p < n && text_[p] == '.') {
            size_t q = p + 1;
            while (q < n && isDigit(text_[q])) ++q, ++digits;
            if (digits > 0) p = q;
        }
        if (digits == 0) return std::nullopt;
        if (p < n && (text_[p] == 'e' || text_[p] == 'E')) {
            size_t q = p + 1;
            if (q < n && (text_[q] == '+' || text_[q] == '-')) ++q;
            // The exponent is taken just when a digit follows it. In "1em" the "e" is left unread,
            // so parseLength sees the unit "em"; in "1e2" all three characters belong to the
            // number.
            if (q < n && isDigit(text_[q])) {
                while (q < n && isDigit(text_[q])) ++q;
                p = q;
            }
        }
        // from_chars takes no '+' but reads the rest of the syntax as it stands.
        const size_t start = text_[pos_] == '+' ? pos_ + 1 : pos_;
        double value = 0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + p, value);
        // from_chars must stop exactly where the scan above stopped. The position moves only after
        // this test, which lets callers report where a failed number starts.
        if (error != std::errc() || end != text_.data() + p || !std::isfinite(value)) return std::nullopt;
        pos_ = p;
        return value;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// An affine transform as SVG writes it: matrix(a b c d e f) maps (x, y) to
// (a x + c y + e, b x + d y + f).
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This transform applied after m.
    Transform operator*(const Transform& m) const {
        // The matrix product with m on the right, so a point goes through m first. Swapping the
        // operands would change the result for most pairs of transforms.
        return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
};

constexpr double kPi = 3.14159265358979323846;

// A transform list (translate, scale, matrix, rotate, skewX, skewY, separated by blanks or
// commas); nullopt when it cannot be read.
std::optional<Transform> parseTransform(std::string_view text) {
    NumberReader r(text);
    Transform result;
    r.skipBlanks();
    while (!r.atEnd()) {
        std::string name;
        while (isLetter(r.peek())) {
            name += r.peek();
            r.advance();
        }
        r.skipBlanks();
        // Refuses text that is no function call, including a name cut off before its parenthesis,
        // where peek gives '\0'.
        if (name.empty() || r.peek() != '(') return std::nullopt;
        r.advance();
        std::vector<double> args;
        r.skipBlanks();
        // An unclosed list cannot loop for ever: at the end readNumber finds no number and the
        // whole transform is refused.
        while (r.peek() != ')') {
            const std::optional<double> value = r.readNumber();
            if (!value) return std::nullopt;
            args.push_back(*value);
            r.skipSeparator();
        }
        r.advance();
        const size_t n = args.size();
        Transform t;
        if (name == "matrix" && n == 6) {
            t = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            t.e = args[0];
            // A missing second number means no vertical shift here, whereas scale below repeats
            // its first number, so scale(2) doubles both axes.
            t.f = n == 2 ? args[1] : 0;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t.a = args[0];
            t.d = n == 2 ? args[1] : args[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const double angle = args[0] * kPi / 180;
            const Transform turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
            if (n == 3) {
                const Transform there{1, 0, 0, 1, args[1], args[2]}, back{1, 0, 0, 1, -args[1], -args[2]};
                // Read from right to left: move the centre to the origin, turn, move back. With
                // rotate(90 10 0), the point (11, 0) becomes (1, 0), then (0, 1), then (10, 1).
                t = there * turn * back;
            } else {
                t = turn;
            }
        } else if (name == "skewX" && n == 1) {
            // The tangent of the angle says how far x moves for each unit of y: skewX(45) takes
            // (0, 10) to about (10, 10).
            t.c = std::tan(args[0] * kPi / 180);
        } else if (name == "skewY" && n == 1) {
            t.b = std::tan(args[0] * kPi / 180);
        } else {
            return std::nullopt;
        }
        // Each new transform goes on the right, so the last one in the list reaches the point
        // first. "translate(10) scale(2)" takes x = 1 to 2 and then to 12.
        result = result * t;
        r.skipSeparator();
    }
    return result;
}

// A length in user units (pixels): a number with no unit, px, mm, cm, in, pt or pc;
// nullopt for anything else (percentages, em, ex among them).
std::optional<double> parseLength(std::string_view text) {
    const std::string value = trimmed(text);
    NumberReader r(value);
    const std::optional<double> number = r.readNumber();
    if (!number) return std::nullopt;
    // Everything after the number has to be a known unit, in lower case and directly attached: "10
    // px" leaves " px" and is refused. "72pt" gives 72 * 96 / 72 = 96 pixels.
    const std::string unit = value.substr(r.position());
    static const std::map<std::string, double> units = {
        {"", 1}, {"px", 1}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}, {"pt", 96.0 / 72}, {"pc", 16}};
    const auto found = units.find(unit);
    if (found == units.end()) return std::nullopt;
    return *number * found->second;
}

// The value of a property in a style attribute ("fill-rule:evenodd;fill:red"), the last
// declaration winning, without "!important".
std::optional<std::string> styleProperty(std::string_view style, std::string_view property) {
    // Names are lowered before the comparison, so property must be passed in lower case. The value
    // keeps its case, and callers lower it themselves.
    std::optional<std::string> result;
    size_t begin = 0;
    while (begin <= style.size()) {
        size_t end = style.find(';', begin);
        // The last declaration needs no semicolon. begin then becomes size + 1 and ends the loop;
        // an empty style makes one pass that finds no colon.
        if (end == std::string_view::npos) end = style.size();
        const std::string_view declaration = style.substr(begin, end - begin);
        const size_t colon = declaration.find(':');
        if (colon != std::string_view::npos && lowered(trimmed(declaration.substr(0, colon))) == property) {
            std::string value = trimmed(declaration.substr(colon + 1));
            const size_t important = value.find('!');
            if (important != std::string::npos) value = trimmed(value.substr(0, important));
            result = value;
        }
        begin = end + 1;
    }
    return result;
}

// The points of a polygon without repeated neighbours and without a last point that
// repeats the first (the polygon closes itself).
std::vector<Point> withoutRepeats(const std::vector<Point>& points) {
    // For (0,0), (0,0), (5,0), (0,0) the loop drops the second point and the closing step the
    // last, leaving (0,0), (5,0). Points that are equal but not neighbours stay, since an outline
    // may pass through a point twice.
    std::vector<Point> result;
    for (const Point& p : points)
        if (result.empty() || result.back() != p) result.push_back(p);
    while (result.size() > 1 && result.back() == result.front()) result.pop_back();
    return result;
}

// Takes a copy because sorting would destroy the order of the outline. The sort brings equal
// points together, which unique needs. A path that runs A, B, A, B has four points after
// withoutRepeats but two distinct ones, so it is no polygon.
size_t distinctCount(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return static_cast<size_t>(std::unique(points.begin(), points.end()) - points.begin());
}

// A shape read from the drawing, in the root's user units, waiting for the scale.
struct PendingShape {
    // Name of the source element for messages, kept because place may still have to skip the shape
    // after scaling.
    std::string label;
    std::vector<Point> points;
    LineCommand command = LineCommand::WindingPolygon;
};
// The drawing's order: shapes and sentences about what is not imported.
using Entry = std::variant<PendingShape, std::string>;

// The subpaths of a path's data, or why it is not imported.
struct PathData {
    // Subpaths are filled or problem is set, and callers look at problem first.
    std::vector<std::vector<Point>> subpaths;
    std::string problem;
};

PathData parsePathData(std::string_view data) {
    PathData result;
    // Drops what was read so far, so a path with an error is left out as a whole. Positions count
    // from 0 and the message from 1.
    auto errorAt = [&](size_t position) {
        result.subpaths.clear();
        result.problem = "its path data cannot be read at character " + std::to_string(position + 1);
        return result;
    };
    NumberReader r(data);
    // current is the end of the last segment; start is the first point of the subpath, to which Z
    // returns.
    Point current, start;
    bool restart = false; // after Z: the next segment starts a new subpath at its start point
    char command = 0;
    // back() is valid because no segment gets here before a moveto has opened a subpath. In "M0 0
    // L9 0 L9 9 Z L5 5" the last segment finds restart set and opens a second subpath (0,0),
    // (5,5). Opening it at Z instead would leave a one-point subpath after paths that simply end
    // in Z.
    auto lineTo = [&](Point p) {
        if (restart) {
            result.subpaths.push_back({start});
            restart = false;
        }
        result.subpaths.back().push_back(p);
        current = p;
    };
    while (true) {
        r.skipBlanks();
        if (r.atEnd()) break;
        const char c = r.peek();
        if (isLetter(c)) {
            // c is known to be a letter here. That matters because strchr also finds the
            // terminating '\0'.
            if (std::strchr("CcSsQqTtAa", c)) {
                result.subpaths.clear();
                result.problem = "curves (C, S, Q, T, A) are not imported";
                return result;
            }
            if (!std::strchr("MmLlHhVvZz", c)) return errorAt(r.position());
            // No subpath exists yet at this point, so there is nothing to clear.
            if (command == 0 && c != 'M' && c != 'm') {
                result.problem = "its path data does not begin with a moveto (M)";
                return result;
            }
            r.advance();
            command = c;
            if (c == 'Z' || c == 'z') {
                current = start;
                restart = true;
                continue;
            }
            r.skipBlanks();
            // A letter needs at least one set of numbers, so "L Z" is an error at the Z.
            if (!r.atNumber()) return errorAt(r.position());
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return errorAt(r.position());
        }
        // One set of the command's numbers; a command letter may be followed by several.
        const bool relative = command >= 'a';
        const Point base = relative ? current : Point{};
        auto number = [&]() -> std::optional<double> {
            std::optional<double> value = r.readNumber();
            if (value) r.skipSeparator();
            return value;
        };
        switch (command) {
        case 'M':
        case 'm': {
            const std::optional<double> x = number();
            // y is read only after x succeeded; otherwise the reported position could lie past the
            // number that failed.
            const std::optional<double> y = x ? number() : std::nullopt;
            if (!y) return errorAt(r.position());
            start = current = {base.x + *x, base.y + *y};
            result.subpaths.push_back({start});
            restart = false;
            // In "m5 5 10 0" the first pair starts at (5, 5) and the second, now relative linetos,
            // draws to (15, 5).
            command = relative ? 'l' : 'L'; // numbers after a moveto's pair are linetos
            break;
        }
        case 'L':
        case 'l': {
            const std::optional<double> x = number();
            const std::optional<double> y = x ? number() : std::nullopt;
            if (!y) return errorAt(r.position());
            lineTo({base.x + *x, base.y + *y});
            break;
        }
        case 'H':
        case 'h': {
            const std::optional<double> x = number();
            if (!x) return errorAt(r.position());
            // Takes y from current, not base: for an absolute H base.y is 0 and would move the
            // line to the top. V does the same with x.
            lineTo({base.x + *x, current.y});
            break;
        }
        default: { // V, v
            const std::optional<double> y = number();
            if (!y) return errorAt(r.position());
            lineTo({current.x, base.y + *y});
            break;
        }
        }
    }
    // Reached with no command for blank data, which is also what a path without a d attribute
    // passes in.
    if (command == 0) result.problem = "it has no path data";
    return result;
}

// The coordinates of a points attribute, in pairs.
std::optional<std::vector<Point>> parsePoints(std::string_view text, std::string& problem) {
    NumberReader r(text);
    std::vector<double> numbers;
    r.skipBlanks();
    while (!r.atEnd()) {
        const std::optional<double> value = r.readNumber();
        if (!value) {
            problem = "its points cannot be read at character " + std::to_string(r.position() + 1);
            return std::nullopt;
        }
        numbers.push_back(*value);
        r.skipSeparator();
    }
    if (numbers.size() % 2 != 0) {
        problem = "its points list has an odd number of coordinates";
        return std::nullopt;
    }
    std::vector<Point> points;
    for (size_t i = 0; i < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");

// Reads the XML in one pass with a stack of frames. A start tag either pushes a frame, for the
// root or a container, or has its whole element consumed, end tag included. So the end tags that
// read sees match the pushes one for one, and frames_ is not empty while an element inside the
// root is handled. Code that handles a new element must keep to this.
class SvgReader {
public:
    explicit SvgReader(std::string_view svg)
        : reader_(QByteArray(svg.data(), static_cast<qsizetype>(svg.size()))), blank_(trimmed(svg).empty()) {}

    // Reads the whole drawing; throws for text that is not an SVG drawing.
    void read() {
        bool root = false;
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::DTD:
                throw std::runtime_error(
                    "The drawing has a DOCTYPE declaration, which SVG import refuses "
                    "(its entities could expand without bound); remove it and try again");
            case QXmlStreamReader::StartElement:
                if (root) {
                    element();
                } else {
                    root = true;
                    rootElement();
                }
                break;
            // Belongs to the root or a container; a skipped or imported element's end tag was
            // already taken by skipCurrentElement.
            case QXmlStreamReader::EndElement: frames_.pop_back(); break;
            default: break;
            }
        }
        // Tested before hasError, since empty text is an XML error too and would get a less
        // helpful message.
        if (blank_) throw std::runtime_error("The text is empty: there is no SVG drawing to import");
        // An error makes atEnd true and ends the loop, so it has to be asked for afterwards.
        // Shapes read before the error are not used.
        if (reader_.hasError())
            throw std::runtime_error(
                "The text is not well-formed XML: " + reader_.errorString().toStdString() + " (line " +
                std::to_string(reader_.lineNumber()) + ", column " + std::to_string(reader_.columnNumber()) +
                ")");
    }

    ShapeImport place(const SimulatedWindow& window) const;

private:
    // What a container hands down to its contents. Children start from a copy, so their changes do
    // not reach siblings.
    struct Frame {
        Transform transform;        // to the root's user units
        bool evenOdd = false;       // the fill-rule in force
        std::string notDrawnInside; // the container that is never drawn by itself, if any
    };
    struct View {
        double x = 0, y = 0, width = 0, height = 0;
    };

    std::optional<std::string> attribute(const char* name) const {
        const QXmlStreamAttributes attributes = reader_.attributes();
        const QLatin1String key(name);
        // The empty namespace matches attributes without a prefix. An absent attribute gives
        // nullopt, a present but empty one an empty string.
        if (!attributes.hasAttribute(QString(), key)) return std::nullopt;
        return attributes.value(QString(), key).toString().toStdString();
    }
    // A drawing that declares no namespace is accepted as well as one in the SVG namespace.
    bool isSvg() const {
        const QStringView ns = reader_.namespaceUri();
        return ns.isEmpty() || ns == kSvgNamespace;
    }
    // "path 3" or "path 3 (id "ear")": the element's name and its number among the
    // drawing's elements of that name.
    std::string label(const std::string& name) {
        // Calling this advances the count, so it must be called once for an element, skipped or
        // not, to keep the numbers in messages in step.
        std::string text = name + " " + std::to_string(++counts_[name]);
        if (const std::optional<std::string> id = attribute("id"); id && !id->empty())
            text += " (id \"" + *id + "\")";
        return text;
    }
    // The element's own fill-rule (its style before its attribute), when it sets one.
    std::optional<bool> ownEvenOdd() const {
        std::optional<std::string> rule;
        if (const std::optional<std::string> style = attribute("style"))
            rule = styleProperty(*style, "fill-rule");
        // The attribute counts only when the style has no fill-rule. A style of "fill-rule:
        // inherit" therefore hides the attribute and ends in nullopt, and the caller takes the
        // parent's rule.
        if (!rule) rule = attribute("fill-rule");
        if (!rule) return std::nullopt;
        const std::string value = lowered(trimmed(*rule));
        if (value == "evenodd") return true;
        if (value == "nonzero") return false;
        return std::nullopt; // inherit, or a value a viewer ignores
    }
    // Looks at the element alone. A hidden container is skipped with all it holds, so its children
    // need no test of their parents.
    bool hidden() const {
        std::optional<std::string> display;
        if (const std::optional<std::string> style = attribute("style"))
            display = styleProperty(*style, "display");
        if (!display) display = attribute("display");
        return display && lowered(trimmed(*display)) == "none";
    }
    // Must be called while the reader is at the start tag. Consuming the element up to its end tag
    // is what allows the caller to return without pushing a frame.
    void skip(std::string sentence) {
        entries_.emplace_back(std::move(sentence));
        reader_.skipCurrentElement();
    }

    void rootElement() {
        const std::string name = reader_.name().toString().toStdString();
        if (name != "svg")
            throw std::runtime_error("The text is not an SVG drawing: its root element is <" +
                                     reader_.qualifiedName().toString().toStdString() + ">, not <svg>");
        if (!isSvg())
            throw std::runtime_error(
                "The text is not an SVG drawing: its root element <svg> is in the namespace " +
                reader_.namespaceUri().toString().toStdString());
        // The text is dropped, but the count is needed: the root is svg 1, so the first nested one
        // is reported as svg 2.
        label(name);
        // The root's own transform places the drawing in a page around it; the drawing is
        // placed in the window instead.
        Frame frame;
        frame.evenOdd = ownEvenOdd().value_or(false);
        frames_.push_back(frame);
        if (const std::optional<std::string> viewBox = attribute("viewBox")) {
            NumberReader r(*viewBox);
            std::vector<double> numbers;
            r.skipBlanks();
            // Stops at five numbers, which is enough to know that the list is not the four that
            // are wanted.
            while (!r.atEnd() && numbers.size() < 5) {
                const std::optional<double> value = r.readNumber();
                if (!value) break;
                numbers.push_back(*value);
                r.skipSeparator();
            }
            // A malformed or empty viewBox is ignored without a message, and the width and height
            // below are tried instead.
            if (r.atEnd() && numbers.size() == 4 && numbers[2] > 0 && numbers[3] > 0)
                view_ = View{numbers[0], numbers[1], numbers[2], numbers[3]};
        }
        if (!view_) {
            const std::optional<std::string> width = attribute("width"), height = attribute("height");
            // Plain values (0: none): gcc takes an optional<double> here for uninitialised.
            const double w = width ? parseLength(*width).value_or(0) : 0;
            const double h = height ? parseLength(*height).value_or(0) : 0;
            if (w > 0 && h > 0) view_ = View{0, 0, w, h};
        }
    }

    void element() {
        if (!isSvg()) {
            reader_.skipCurrentElement(); // another program's own markup
            return;
        }
        const std::string name = reader_.name().toString().toStdString();
        static const std::vector<std::string> groups = {"g", "a"};
        static const std::vector<std::string> notDrawn = {"defs", "symbol",  "clipPath",
                                                          "mask", "pattern", "marker"};
        static const std::vector<std::string> shapes = {"polygon", "polyline", "rect", "path"};
        static const std::vector<std::string> otherGraphics = {
            "circle", "ellipse", "line", "text", "image", "use", "foreignObject", "switch"};
        auto among = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        const bool group = among(groups), container = group || among(notDrawn);
        // These are passed over without a sentence or a number, as the user would not miss them in
        // the result.
        if (!container && !among(shapes) && !among(otherGraphics) && name != "svg") {
            reader_.skipCurrentElement(); // titles, styles, gradients, metadata: nothing drawn
            return;
        }
        const std::string what = label(name);
        // A reference into frames_, which the push_back below may invalidate, so it must not be
        // used after that.
        const Frame& parent = frames_.back();
        if (name == "svg") return skip(what + ": nested svg drawings are not imported");
        if (among(otherGraphics))
            return skip(what +
                        ": only polygons, polylines, rectangles and straight-segment paths are imported");
        if (hidden()) return skip(what + ": it is hidden (display: none)");
        Frame frame = parent;
        if (const std::optional<std::string> transform = attribute("transform")) {
            const std::optional<Transform> own = parseTransform(*transform);
            if (!own)
                return skip(what + ": its transform \"" + *transform + "\" cannot be read" +
                            (container ? ", so nothing inside it is imported" : ""));
            // The element's own transform is applied to a point first, then those of the
            // containers around it.
            frame.transform = parent.transform * *own;
        }
        frame.evenOdd = ownEvenOdd().value_or(parent.evenOdd);
        if (container) {
            // Keeps the outermost such container: a mask inside defs still reports defs, and a g
            // inside it inherits the name with the frame.
            if (!group && frame.notDrawnInside.empty()) frame.notDrawnInside = name;
            frames_.push_back(frame);
            return;
        }
        if (!frame.notDrawnInside.empty())
            return skip(what + ": it lies inside " + frame.notDrawnInside + ", which is not drawn by itself");
        // shape reads attributes from the current start tag, so it has to run before
        // skipCurrentElement moves the reader on.
        shape(name, what, frame);
        reader_.skipCurrentElement();
    }

    // Adds either one sentence for the whole element or one entry for each outline. It does not
    // move the reader.
    void shape(const std::string& name, const std::string& what, const Frame& frame) {
        std::vector<std::vector<Point>> outlines;
        std::string problem;
        if (name == "polygon" || name == "polyline") {
            const std::optional<std::string> points = attribute("points");
            if (!points) {
                entries_.emplace_back(what + ": it has no points");
                return;
            }
            std::optional<std::vector<Point>> read = parsePoints(*points, problem);
            if (read) outlines.push_back(std::move(*read));
        } else if (name == "rect") {
            std::optional<std::vector<Point>> corners = rectangle(problem);
            if (corners) outlines.push_back(std::move(*corners));
        } else {
            PathData data = parsePathData(attribute("d").value_or(""));
            problem = std::move(data.problem);
            outlines = std::move(data.subpaths);
        }
        if (!problem.empty()) {
            entries_.emplace_back(what + ": " + problem);
            return;
        }
        for (size_t i = 0; i < outlines.size(); ++i) {
            const std::string part = outlines.size() > 1 ? what + ", subpath " + std::to_string(i + 1) : what;
            std::vector<Point> points;
            // Transformed before repeats are removed, because a transform can merge points:
            // scale(0) puts all of them in one place, and the count below then rejects the
            // outline.
            for (const Point& p : outlines[i]) points.push_back(frame.transform.apply(p));
            points = withoutRepeats(points);
            if (distinctCount(points) < 3) {
                entries_.emplace_back(part + ": it has fewer than 3 distinct points, so it is not a polygon");
                continue;
            }
            entries_.emplace_back(PendingShape{
                part, std::move(points), frame.evenOdd ? LineCommand::Polygon : LineCommand::WindingPolygon});
        }
    }

    // The corners of a rect element, clockwise from its top-left one.
    std::optional<std::vector<Point>> rectangle(std::string& problem) const {
        // A radius of 0, with or without a known unit, is a plain corner. Anything parseLength
        // cannot read, such as "auto", is treated as rounded.
        for (const char* corner : {"rx", "ry"}) {
            const std::optional<std::string> radius = attribute(corner);
            if (!radius) continue;
            const std::optional<double> value = parseLength(*radius);
            if (!value || *value != 0) {
                problem = "rounded corners (rx, ry) are not imported";
                return std::nullopt;
            }
        }
        double values[4] = {0, 0, 0, 0};
        const char* names[4] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i) {
            const std::optional<std::string> text = attribute(names[i]);
            if (!text) {
                // x and y may be absent and stay 0; width and height, from index 2, are required.
                if (i >= 2) {
                    problem = std::string("it has no ") + names[i];
                    return std::nullopt;
                }
                continue;
            }
            const std::optional<double> value = parseLength(*text);
            if (!value) {
                problem = std::string("its ") + names[i] + " \"" + *text +
                          "\" is not a length in pixels, mm, cm, " + "in, pt or pc";
                return std::nullopt;
            }
            values[i] = *value;
        }
        const double x = values[0], y = values[1], w = values[2], h = values[3];
        if (w <= 0 || h <= 0) {
            problem = "its width or height is not above 0, so it has no area";
            return std::nullopt;
        }
        return std::vector<Point>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }

    QXmlStreamReader reader_;
    bool blank_ = false;
    // The open root and containers, innermost last.
    std::vector<Frame> frames_;
    std::map<std::string, int> counts_;
    std::vector<Entry> entries_;
    // Stays unset when the root gives no usable viewBox or size.
    std::optional<View> view_;
};

// Changes nothing in the reader. Shapes that fail after scaling join the earlier sentences in
// document order.
ShapeImport SvgReader::place(const SimulatedWindow& window) const {
    ShapeImport result;
    // The drawing's frame: its viewBox, its width and height, or what is imported of it.
    View view;
    if (view_) {
        view = *view_;
    } else {
        // The first point sets all four bounds; starting from zero would stretch the frame to the
        // origin.
        bool first = true;
        double left = 0, top = 0, right = 0, bottom = 0;
        for (const Entry& entry : entries_) {
            const PendingShape* shape = std::get_if<PendingShape>(&entry);
            if (!shape) continue;
            for (const Point& p : shape->points) {
                left = first ? p.x : std::min(left, p.x);
                right = first ? p.x : std::max(right, p.x);
                top = first ? p.y : std::min(top, p.y);
                bottom = first ? p.y : std::max(bottom, p.y);
                first = false;
            }
        }
        view = View{left, top, right - left, bottom - top};
    }
    const RECT client = window.clientRect();
    const double clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    const bool anyShape = std::any_of(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return std::holds_alternative<PendingShape>(e); });
    // Without shapes there is nothing to place, so a window with no client area is no error and
    // the skipped sentences are still returned.
    if (anyShape && (clientWidth <= 0 || clientHeight <= 0))
        throw std::runtime_error("The window has no client area to place the drawing in");
    // Uniform scale, fitting the axis that is tighter; a frame that is flat on one axis
    // (all points in a line) is fitted on the other.
    double scale = std::min(view.width > 0 ? clientWidth / view.width : HUGE_VAL,
                            view.height > 0 ? clientHeight / view.height : HUGE_VAL);
    // Both sides are 0 when no shape was collected and no size is known, which leaves HUGE_VAL on
    // both axes.
    if (!std::isfinite(scale)) scale = 1;
    // Half of the unused space goes on either side. A 100 x 50 frame in a 200 x 200 client area
    // has scale min(2, 4) = 2, so it fills the width and starts 50 pixels below the client's top.
    const double left = client.left + (clientWidth - view.width * scale) / 2;
    const double top = client.top + (clientHeight - view.height * scale) / 2;
    for (const Entry& entry : entries_) {
        if (const std::string* sentence = std::get_if<std::string>(&entry)) {
            result.skipped.push_back(*sentence);
            continue;
        }
        const PendingShape& shape = std::get<PendingShape>(entry);
        std::vector<Point> placed;
        bool inRange = true;
        for (const Point& p : shape.points) {
            const Point q{std::round((p.x - view.x) * scale + left),
                          std::round((p.y - view.y) * scale + top)};
            // Checked before the cast below, because converting a double outside the range of
            // int32_t is undefined. A NaN fails the comparison too.
            inRange = inRange && std::abs(q.x) <= kMaxCoordinate && std::abs(q.y) <= kMaxCoordinate;
            placed.push_back(q);
        }
        if (!inRange) {
            result.skipped.push_back(shape.label +
                                     ": it lies too far outside the drawing to be placed in the window");
            continue;
        }
        // Rounding can merge points that were apart: 10.2 and 10.4 both become 10. So repeats and
        // distinct points are checked again on whole pixels.
        placed = withoutRepeats(placed);
        if (distinctCount(placed) < 3) {
            result.skipped.push_back(shape.label +
                                     ": it has fewer than 3 distinct points once scaled into the window");
            continue;
        }
        std::vector<int32_t> values;
        for (const Point& p : placed) {
            values.push_back(static_cast<int32_t>(p.x));
            values.push_back(static_cast<int32_t>(p.y));
        }
        result.lines.push_back(shapeLineText(shape.command, values, window));
    }
    return result;
}

// "Line 2, column 5: " for a byte position (columns count characters, not UTF-8 bytes).
std::string placeIn(std::string_view text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // A UTF-8 continuation byte has the top bits 10, so a two-byte letter moves the column
            // by one.
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "Line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

[[noreturn]] void failAt(std::string_view text, size_t position, const std::string& what) {
    throw std::runtime_error(placeIn(text, position) + what);
}

// The piece of text at position up to the next blank, separator or parenthesis, quoted.
std::string quotedAt(std::string_view text, size_t position) {
    // Needs a position within the text. At least one character is quoted, so a separator standing
    // at the position is shown instead of empty quotes.
    const std::string_view rest = text.substr(position);
    size_t length = 0;
    while (length < rest.size() && !isBlank(rest[length]) && !std::strchr(",;()", rest[length])) ++length;
    return "\"" + std::string(rest.substr(0, std::max<size_t>(length, 1))) + "\"";
}

} // namespace

ShapeImport importSvg(std::string_view svg, const SimulatedWindow& window) {
    // Measured in bytes, before the reader copies the text.
    if (svg.size() > kMaxSvgImportBytes)
        throw std::runtime_error("The drawing is " + std::to_string(svg.size()) +
                                 " bytes long; SVG import reads at most 1 MB (" +
                                 std::to_string(kMaxSvgImportBytes) + " bytes)");
    SvgReader reader(svg);
    reader.read();
    return reader.place(window);
}

// Commas and semicolons merely separate numbers; the pairs come from counting. Parentheses are
// optional, but each pair must hold exactly one point. The numbers are not scaled or freed of
// repeats.
ShapeImport importPoints(std::string_view text, LineCommand command) {
    if (!isPolygonCommand(command)) throw std::invalid_argument("Points are imported as an L or W line only");
    struct Number {
        int32_t value;
        // Kept so that an error found later, such as a missing partner, can still point at the
        // number.
        size_t position;
    };
    std::vector<Number> numbers;
    constexpr size_t kNone = std::string_view::npos;
    size_t open = kNone;  // the position of an unclosed "("
    size_t openIndex = 0; // how many numbers came before it
    NumberReader r(text);
    while (true) {
        r.skipBlanks();
        if (r.atEnd()) break;
        const size_t position = r.position();
        const char c = r.peek();
        if (c == ',' || c == ';') {
            r.advance();
        } else if (c == '(') {
            if (open != kNone) failAt(text, position, "a \"(\" inside the parentheses of another pair");
            // In "5 (1,2)" the 5 stands alone, and counting on would pair it with the 1. An odd
            // size also means that back() exists.
            if (numbers.size() % 2 != 0)
                failAt(text, numbers.back().position,
                       "the number " + quotedAt(text, numbers.back().position) +
                           " has no partner before \"(\"");
            open = position;
            openIndex = numbers.size();
            r.advance();
        } else if (c == ')') {
            if (open == kNone) failAt(text, position, "a \")\" without its \"(\"");
            // Counts the numbers read since the "(", so "(1,2,3)" gives 3 and "()" gives 0, and
            // both are reported at the opening parenthesis.
            if (numbers.size() - openIndex != 2)
                failAt(text, open,
                       "these parentheses hold " + std::to_string(numbers.size() - openIndex) +
                           " numbers, not one x, y pair");
            open = kNone;
            r.advance();
        } else {
            const std::optional<double> value = r.atNumber() ? r.readNumber() : std::nullopt;
            const char next = r.peek();
            // The number must end at a separator or the end of the text. This refuses "10px", and
            // also "3-4", which NumberReader alone would split into two numbers.
            if (!value || (!r.atEnd() && !isBlank(next) && !std::strchr(",;()", next)))
                failAt(text, position,
                       quotedAt(text, position) +
                           " is not a number; only numbers, blanks, commas, semicolons and parentheses may "
                           "be pasted");
            // Halves go away from zero: 10.5 becomes 11 and -10.5 becomes -11. The range is tested
            // on the rounded value, before the cast to int32_t.
            const double rounded = std::round(*value);
            if (std::abs(rounded) > kMaxCoordinate)
                failAt(text, position,
                       "the number " + quotedAt(text, position) +
                           " is out of range (-2147483647 to 2147483647)");
            numbers.push_back({static_cast<int32_t>(rounded), position});
        }
    }
    if (open != kNone) failAt(text, open, "this \"(\" is never closed");
    if (numbers.size() % 2 != 0)
        failAt(text, numbers.back().position,
               "the number " + quotedAt(text, numbers.back().position) +
                   " has no partner; every point needs an x and a y");
    if (numbers.empty())
        throw std::runtime_error("No points were found: paste x,y pairs such as 10,10 50,10 30,40");
    // The count is even here, so four numbers are reported as 2 points.
    if (numbers.size() < 6)
        throw std::runtime_error("Only " + std::to_string(numbers.size() / 2) +
                                 (numbers.size() == 2 ? " point was" : " points were") +
                                 " found; a polygon needs at least 3");
    std::vector<int32_t> values;
    values.reserve(numbers.size());
    for (const Number& n : numbers) values.push_back(n.value);
    ShapeImport result;
    result.lines.push_back(shapeLineText(command, values, SimulatedWindow()));
    return result;
}
