// Running another program from a benchmark, as a shell would.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs argv[0] (a path, or a name looked up on PATH) with `argv`, standard
// input from /dev/null and standard output and standard error into
// `output` (created or emptied; "/dev/null" to drop them), and waits.
// Answers its exit status, or -1 when it could not be started or did not
// exit normally.
int Spawn(const std::vector<std::string> &argv, const std::string &output = "/dev/null");

// The absolute path of `name` on PATH, or empty.
std::string FindOnPath(const std::string &name);

// The path of this program (to run it again for a fresh process), or
// empty.
std::string SelfPath();

} // namespace bench
