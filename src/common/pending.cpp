// Routines that the computation sequence calls but that are not built yet.
// Each is a weak definition that does nothing; the real routine, once
// written, replaces it (and its entry here is then removed).
