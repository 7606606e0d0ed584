// The comparison settings a job works with, copied when the job is created.
#pragma once

namespace lmx {

// A plain copy of the settings that a comparison reads.  The window takes the
// copy on its own thread when it creates the job, so the worker never reads
// the live settings while the user-interface thread may change them.  The
// settings store fills it from its keys; the defaults here are those keys'
// defaults.
struct ComparisonSettings
{
    // IgnoreBlanks: 0 white space counts; 1 all white space ignored ("-w");
    // 2 changes in the amount of white space ignored ("-b").
    int ignoreBlanks = 0;
    bool ignoreEmptyLines = false; // IgnoreEmptyLines ("-B")
    bool ignoreCase = false;       // IgnoreCase ("-i")
    bool wrapAround = true;        // WrapAround: difference navigation wraps at the ends
};

} // namespace lmx
