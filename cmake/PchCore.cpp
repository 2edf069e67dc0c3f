// The owner of a shared precompiled header; it compiles nothing of its own.
