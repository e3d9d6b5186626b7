#pragma once
// A small INI codec of our own, for the settings file and the language files.
//
// Model: an optional preamble (lines before the first section) and sections
// in file order; each section holds its lines in file order, each line either
// a key with its value or a raw line (comment or anything that is not a key),
// kept as it stands. Section and key names are matched without regard to case
// (as the platform's INI routines did); the first of duplicate sections or
// keys is the one read and written.
//
// Values are texts as they stand: everything after the first "=" up to the
// line end, with no list, quote or escape parsing and no trimming (a message
// part may end in a blank). Blanks and tabs around a key and around a section
// name are dropped; numbers are read with the blanks around them ignored.
//
// Reading is tolerant: LF, CRLF or CR line ends, a UTF-8 or UTF-16 byte-order
// mark, text that is not UTF-8 (read as Latin-1), NUL bytes and junk lines.
// Writing produces UTF-8 without a mark, CRLF line ends, one blank line
// between sections, and commits through an atomic save.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

class IniFile {
public:
    // Files larger than this are refused by load() (a settings or language
    // file is a few kilobytes; a hostile one must not be allocated whole).
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    IniFile() = default;

    // Reads and parses a file. Returns false (content empty, reason in
    // errorString()) when the file is missing, is not a regular readable file
    // or is larger than MaxFileSize.
    bool load(const QString &path);
    // Replaces the content by the parse of data.
    void parse(const QByteArray &data);
    // The content as file bytes (UTF-8, CRLF).
    QByteArray toData() const;
    // Writes toData() atomically; false (reason in errorString()) on failure,
    // leaving any old file whole.
    bool save(const QString &path);

    QString errorString() const { return m_error; }

    // Sections in file order (the preamble is not a section).
    QStringList sections() const;
    bool hasSection(const QString &section) const;
    // Keys of a section in file order (the first of duplicates only once).
    QStringList keys(const QString &section) const;
    bool contains(const QString &section, const QString &key) const;

    // The value as it stands, or nothing when the key is absent.
    std::optional<QString> find(const QString &section, const QString &key) const;
    // Text value; the default when the key is absent.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    // Integer: decimal (optional sign) or hexadecimal with "$" or "0x"; the
    // default when absent, not a number or outside the 32-bit range.
    int intValue(const QString &section, const QString &key, int defaultValue) const;
    // Boolean: true for any integer other than 0; the default when the value
    // is not an integer.
    bool boolValue(const QString &section, const QString &key, bool defaultValue) const;
    // Float: a finite decimal number ("." or "," as separator); the default
    // otherwise.
    double floatValue(const QString &section, const QString &key, double defaultValue) const;

    // Sets a value: replaces the value of an existing key in place, or
    // appends the key at the end of its section, creating the section at the
    // end of the file when needed.
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInt(const QString &section, const QString &key, int value);
    void setBool(const QString &section, const QString &key, bool value);
    // Written as the shortest decimal text that reads back as the same number
    // ("96" for 96.0, "0.1" for 0.1).
    void setFloat(const QString &section, const QString &key, double value);

    // The parsing helpers, public for the settings reader and the tests.
    static std::optional<int> parseInt(const QString &text);
    static std::optional<double> parseFloat(const QString &text);
    static QString formatFloat(double value);

private:
    struct Line {
        bool isKey = false;
        QString key;   // for a key line
        QString value; // value of a key line, or the whole raw line
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
        // Case-folded key -> index in lines of its first occurrence, so a
        // look-up does not walk a (possibly huge, hostile) section.
        QHash<QString, qsizetype> index;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Line *findKey(const Section &section, const QString &key);
    static void addLine(Section &section, Line line);

    std::vector<Line> m_preamble; // raw lines before the first section
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> first section
    QString m_error;
};

} // namespace tegulor
