// The bottom floor.
