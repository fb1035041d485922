#pragma once
// The language the user of a Windows system reads the system in.

namespace platform::windows {

// Whether the user's display language is Japanese. Taken once: the choice
// holds for the whole run.
bool user_reads_japanese();

}  // namespace platform::windows
