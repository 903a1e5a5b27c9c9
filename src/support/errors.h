#pragma once
// How an operation tells its caller that it could not be done. Most of the
// program skips a failing step and goes on; the few operations that must report
// (an index with no slot, an archiver layer that cannot be reached) throw one of
// these, and their callers catch them where a failure has a meaning.

#include <stdexcept>

class VeskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index that has no slot in a table.
class IndexOutOfRange : public VeskError {
public:
    using VeskError::VeskError;
};

// A library or function layer that cannot be called.
class LayerUnavailable : public VeskError {
public:
    using VeskError::VeskError;
};
