#pragma once
// Progress for the terminal: a bar on stderr (only when stderr is a
// terminal), and Ctrl-C turned into a cancel of the running work.
#include "core/progress.h"

namespace tegulor::cli {

class CliProgress : public Progress {
public:
    CliProgress();
    ~CliProgress() override;
    void start(int total, const QString &label = QString()) override;
    void step(int count = 1) override;
    void finish() override;

private:
    void draw();
    QString m_label;
    bool m_terminal = false;
    int m_lastPercent = -1;
};

} // namespace tegulor::cli
