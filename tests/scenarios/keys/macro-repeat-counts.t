# Macros play on release, repeat times over: F5 (repeat 0) plays nothing, F6
# once, F7 three times; each action waits its stored delay, and no more than
# 15 ms longer.
record:
	<record code="116" type="0" repeat="0" name="F5" group="X">
		<item code="88" state="0" delay="20" name="X" />
		<item code="88" state="1" delay="20" name="X" />
	</record>
	<record code="117" type="0" repeat="1" name="F6" group="X">
		<item code="88" state="0" delay="20" name="X" />
		<item code="88" state="1" delay="20" name="X" />
	</record>
	<record code="118" type="0" repeat="3" name="F7" group="X">
		<item code="88" state="0" delay="20" name="X" />
		<item code="88" state="1" delay="20" name="X" />
	</record>
type:
	tap f5
	wait 300
	tap f6
	wait 300
	tap f7
expect:
	x down
	+20..35 x up
	x down
	+20..35 x up
	+20..35 x down
	+20..35 x up
	+20..35 x down
	+20..35 x up
