#pragma once

#include <QStringList>

namespace kolbrant::app {

// `kolbrant --report FILE.pdf SHAPE [FIELD=TEXT]...`: the calculation sheet of
// one section written without a display, for scripts; SHAPE may be polygon.
// The reinforcement's and the loads' keys, read as kolbrant-calc reads them
// (calc/section_arguments.h), add the page the details window prints with
// them. Messages and exit statuses as kolbrant-calc's for one section
// (calc/exit_status.h): 4 when the file cannot be written.
// `argv[1]` is "--report".
int run_report(int argc, char** argv);

}  // namespace kolbrant::app
