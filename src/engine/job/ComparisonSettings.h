// The comparison settings a job works with, copied when the job is created.
#pragma once

namespace lmx {

// The white-space rule of text comparisons: the values of the IgnoreBlanks
// setting.
enum class BlankRule : int {
    Compare = 0,      // white space counts
    IgnoreAll = 1,    // all white space ignored (diff's "-w")
    IgnoreAmount = 2, // changes in the amount of white space ignored ("-b")
};

// A plain copy of the settings that a comparison reads, diff's options
// among them.  The window takes the copy on its own thread when it creates
// the job, so the worker never reads the live settings while the
// user-interface thread may change them.  The settings store fills it from
// its keys; the defaults here are those keys' defaults.
struct ComparisonSettings
{
    BlankRule ignoreBlanks = BlankRule::Compare; // IgnoreBlanks
    bool ignoreEmptyLines = false;               // IgnoreEmptyLines ("-B")
    bool ignoreCase = false;                     // IgnoreCase ("-i")
    bool wrapAround = true; // WrapAround: difference navigation wraps at the ends
};

} // namespace lmx
