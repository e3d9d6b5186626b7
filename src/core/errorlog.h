#pragma once
// The error log: operations that fail catch the error at their boundary and
// log one short code. The file always holds exactly the lines logged in this
// run of the program, one per line, CRLF, no header; write failures are
// ignored (the lines then live only in memory).
#include <QString>
#include <QStringList>
#include <mutex>

namespace tegulor {

namespace LogCode {
inline constexpr const char *E001 = "Error E001"; // click in the colour list
inline constexpr const char *E002 = "Error E002"; // writing a project file
inline constexpr const char *E003 = "Error E003"; // table from a folder of brick pictures
inline constexpr const char *E004 = "Error E004"; // saving the Gridart painting as a picture
inline constexpr const char *E005 = "Error E005"; // saving the Gridart project
inline constexpr const char *E006 = "Error E006"; // Gridart painting handed over as source
inline constexpr const char *E007 = "Error E007"; // goo picture handed back as source
inline constexpr const char *E008 = "Error E008"; // builder's layered picture
inline constexpr const char *E009 = "Error E009"; // BrickLink colours file
inline constexpr const char *E010 = "Error E010"; // BrickLink parts file
inline constexpr const char *E011 = "Error E011"; // BrickLink prices file
inline constexpr const char *E012 = "Error E012"; // wanted list
inline constexpr const char *E013 = "Error E013"; // round-plate combination spreadsheet
inline constexpr const char *E014 = "Error E014"; // printing round-plate combination pages
inline constexpr const char *E015 = "Error E015"; // new BrickLink-based colour table
inline constexpr const char *E016 = "Error E016"; // building round-plate combinations
inline constexpr const char *E017 = "Error E017"; // automatic save of a DUPLO run
inline constexpr const char *E020 = "Error E020"; // spreadsheet blueprint
inline constexpr const char *E021 = "Error E021"; // drawing studs, stage 1
inline constexpr const char *E022 = "Error E022"; // drawing studs, stage 2
inline constexpr const char *E023 = "Error E023"; // drawing studs, stage 3
inline constexpr const char *E024 = "Error E024"; // colour mode on the prepared picture
inline constexpr const char *E025 = "Error E025"; // PDF blueprint
inline constexpr const char *E026 = "Error E026"; // reading a colour table
inline constexpr const char *E027 = "Error E027"; // add colours on the fly; LEGO table writer
inline constexpr const char *E028 = "Error E028"; // table to CSV
inline constexpr const char *E029 = "Error E029"; // paint standard saved as a table
inline constexpr const char *E030 = "Error E030"; // new-table builder save
inline constexpr const char *E031 = "Error E031"; // Ministeck table writer
inline constexpr const char *E032 = "Error E032"; // Ministeck PDF blueprint
inline constexpr const char *E033 = "Error E033"; // Gridart settings
inline constexpr const char *E034 = "Error E034"; // Gridart XML file
inline constexpr const char *E035 = "Error E035"; // matching the prepared picture
inline constexpr const char *E036 = "Error E036"; // automatic save at the end of a run
inline constexpr const char *E037 = "Error E037"; // automatic save of a pegboard run
inline constexpr const char *E038 = "Error E038"; // bead PDF blueprint
inline constexpr const char *E039 = "Error E039"; // applying the goo brush
inline constexpr const char *E041 = "Error E041"; // video mosaic; goo picture save
inline constexpr const char *E042 = "Error E042"; // analysing the source picture
inline constexpr const char *E043 = "Error E043"; // analysis spreadsheet
inline constexpr const char *E044 = "Error E044"; // analysing the rendered mosaic
inline constexpr const char *E045 = "Error E045"; // changing a colour match in the analysis
inline constexpr const char *E046 = "Error E046"; // ".xlsx" spreadsheet
inline constexpr const char *ConfigE1 = "Config error E1"; // writing the settings file
inline constexpr const char *ConfigE2 = "Config error E2"; // reading the price keys
inline constexpr const char *TempFolderFailed = "Failed to create temp folder";
} // namespace LogCode

class ErrorLog {
public:
    // The program-wide log (LogLines). Its file is set once the folders are known.
    static ErrorLog &instance();

    void setFile(const QString &path);
    QString file() const { return m_file; }
    // Safe to call from any thread.
    void append(const QString &line);
    const QStringList &lines() const { return m_lines; }
    // Starts a new list (a new run of the program); the file is left alone
    // until the next line is logged.
    void reset();

private:
    QString m_file;
    QStringList m_lines;
    std::mutex m_mutex; // video frames are made on worker threads and may log
};

// Appends text to the log and rewrites the log file.
void WriteLog(const QString &text);
void WriteLog(const char *text);

} // namespace tegulor
