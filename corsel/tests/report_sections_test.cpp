// Section tests follow.
