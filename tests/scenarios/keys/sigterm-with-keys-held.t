# SIGTERM with Shift and A held: the program ends, nothing stays held and the
# keyboard is free again.
type:
	leftshift down
	a down
	wait 300
	term
expect:
	leftshift down
	a down
	exit within 5000
